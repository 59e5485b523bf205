#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A chain of segments, optionally closed into a loop. Bodies slide across its
// joints without catching on them. Like an edge it has no inside.
class ChainCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // local, world units before scale
    bool loop = true;

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override { return points != _builtPoints || loop != _builtLoop; }

private:
    std::vector<Vec2> _builtPoints{};
    bool _builtLoop = true;
};

}  // namespace engine
