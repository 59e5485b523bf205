#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace Kestrune {

// The predicted flight of a lobbed shot, drawn as a line in the arc object's
// own space. The hero sprite puts the object on the muzzle and shows or hides it.
class CurvedAim : public engine::Behaviour {
public:
    static constexpr int SEGMENT_COUNT = 50;  // points, one per physics step

    engine::Ref<engine::LineRenderer> lineRenderer;  // the one on this object when not set
    float speed = 0.0f;                              // launch speed, world units per second; the bullet's own
    float gravity = 0.0f;  // downward, world units per second squared; the bullet's own
    int layerOrder = 0;    // sorting layer given to the line at start

    CurvedAim() : Behaviour(false) {}

    // Rebuilds the arc for a launch along the unit vector `direction`.
    void DrawCurve(engine::Vec2 direction);

    void Start() override;

private:
    std::vector<engine::Vec2> _points;
};

}  // namespace Kestrune
