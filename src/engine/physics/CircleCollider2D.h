#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle centred on `offset`; its radius scales with the larger axis of the object's scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // world units before the object's scale

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override { return radius != _builtRadius; }

private:
    float _builtRadius{};
};

}  // namespace engine
