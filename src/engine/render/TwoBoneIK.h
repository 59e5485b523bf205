#pragma once

#include "engine/core/Math.h"

namespace engine {

// The pose of a two-bone chain (an arm, a leg) whose root sits at the origin:
// the direction of each bone in degrees, counter-clockwise from +x.
struct TwoBonePose {
    float upperAngle = 0.0f;
    float lowerAngle = 0.0f;
    bool reached = false;  // false: the target lies out of reach and the chain points at it
};

// Puts the tip of bones `upperLength` and `lowerLength` long on `target`.
// The chain bends with its joint on the counter-clockwise side of the line
// from the root to the target, or the clockwise side when `flip`. A target
// too far is pointed at with the chain straight; one too near (inside the
// circle the two bones cannot fold to) is met as closely as the bones fold.
TwoBonePose SolveTwoBone(float upperLength, float lowerLength, Vec2 target, bool flip);

// The local rotation that turns a bone towards `target` (both in the bone's
// parent space, the bone's pivot at `pivot`), when the bone looks along
// `forwardAngle` of its own space: kept within [minAngle, maxAngle] degrees
// of `restRotation`, the rotation it would have without looking.
float LookAtRotation(Vec2 pivot, Vec2 target, float forwardAngle, float restRotation, float minAngle,
                     float maxAngle);

}  // namespace engine
