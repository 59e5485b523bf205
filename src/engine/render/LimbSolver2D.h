#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Two-bone inverse kinematics for an arm or a leg: after the animation has
// posed the chain, each LateUpdate turns `upperBone` and `lowerBone` so that
// `effector` (a point on the lower bone, the hand) lands on `target`, blended
// by `weight`. The bone lengths are read from the chain itself. The joint
// bends to the counter-clockwise side of the line to the target, or the other
// side with `flip` (seen in the upper bone's parent space, so a mirrored
// figure bends its mirror way). Out of reach, the chain points at the target.
class LimbSolver2D : public Behaviour {
public:
    Ref<Transform> upperBone;
    Ref<Transform> lowerBone;  // a child of upperBone
    Ref<Transform> effector;   // a child of lowerBone
    Ref<Transform> target;
    bool flip = false;
    float weight = 1.0f;

    // Poses the chain now; false when the target is out of reach (or a part is missing).
    bool Solve();

    void LateUpdate() override { Solve(); }
};

}  // namespace engine
