#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Kestrune {

// The numbers behind aiming, shared by the aiming input, the hero's pose and
// the predicted arc, so the preview and the shot can never disagree.
namespace AimMath {

// Degrees of `v`: 0 pointing right, counter-clockwise positive, -180..180.
float AimAngle(engine::Vec2 v);

// How the hero stands for an aim angle: facing right for anything right of
// straight up, and the normalised time of the aim clip, which runs from
// straight up (0) through horizontal (0.5) to straight down (1).
struct Pose {
    float clipTime = 0.5f;
    bool facingRight = true;
};
Pose PoseForAngle(float aimAngle);

// Where a shot launched along `direction` at `speed` is after each of the next
// `count` physics steps of `dt`, relative to its start: gravity first, then
// position, exactly as a bullet integrates.
void ArcPoints(engine::Vec2 direction, float speed, float gravity, float dt, int count,
               std::vector<engine::Vec2>& out);

}  // namespace AimMath
}  // namespace Kestrune
