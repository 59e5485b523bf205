#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line of connected segments, solid from both sides, without an inside.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};  // local, world units before scale

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override { return points != _builtPoints; }

private:
    std::vector<Vec2> _builtPoints{};
};

}  // namespace engine
