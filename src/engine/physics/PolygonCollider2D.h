#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon (convex or not) in the object's local space. Concave or
// many-cornered outlines are split into convex pieces Box2D can simulate.
class PolygonCollider2D : public Collider2D {
public:
    // Corners in order (either winding), world units before scale; the default is a unit square.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override { return points != _builtPoints; }

private:
    std::vector<Vec2> _builtPoints{};
};

}  // namespace engine
