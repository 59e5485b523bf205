#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // world units before the object's scale

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override { return size != _builtSize; }

private:
    Vec2 _builtSize{};
};

}  // namespace engine
