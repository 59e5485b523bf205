#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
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

private:
    // Everything a solve reads. The solve is a function of these alone, so
    // when they are bit for bit as last time it writes what it wrote then.
    struct LocalPose {
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale;
    };
    struct Reading {
        LocalPose upper, lower, effector;
        float weight = 0.0f;
        bool flip = false;
        // Read only once the chain's own pose holds still (walking up the
        // hierarchy for them costs more than a pose that moves every frame saves).
        bool hasVersions = false;
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;  // stands for the parent's world pose
        const Transform* target = nullptr;
        uint64_t targetVersion = 0;  // stands for the target's world position
    };
    static LocalPose PoseOf(const Transform& t);
    static bool SameChainPose(const Reading& a, const Reading& b);
    bool _hasLast = false;
    Reading _last;
    float _upperWritten = 0.0f;
    float _lowerWritten = 0.0f;
    bool _reached = false;
};

}  // namespace engine
