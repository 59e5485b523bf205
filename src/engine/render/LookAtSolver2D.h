#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Turns `bone` (a head, an eye) towards `target` after the animation has
// posed it, each LateUpdate: at most `minAngle`..`maxAngle` degrees from the
// rotation the animation gave it, blended by `weight`. The bone looks along
// `forwardAngle` of its own space (0: +x). A bone no animation poses turns
// from the rotation it had before the first solve. Mirrored parents are fine: the
// turn is worked out in the parent's space.
class LookAtSolver2D : public Behaviour {
public:
    Ref<Transform> bone;
    Ref<Transform> target;
    float forwardAngle = 0.0f;  // degrees in the bone's space
    float minAngle = -30.0f;    // degrees from the animated rotation, clockwise
    float maxAngle = 30.0f;     // degrees, counter-clockwise
    float weight = 1.0f;        // 0: the animation alone, 1: the full turn

    // Poses the bone now.
    void Solve();

    void LateUpdate() override { Solve(); }

private:
    // A bone that no animation poses keeps what we wrote: turn from its own rest, not from that.
    float _rest = 0.0f;
    float _written = 0.0f;
    bool _hasWritten = false;

    // Everything a solve reads. The solve is a function of these alone, so
    // when they are bit for bit as last time it writes what it wrote then.
    struct Reading {
        Vec2 pivot;
        float rest = 0.0f;
        float forwardAngle = 0.0f, minAngle = 0.0f, maxAngle = 0.0f, weight = 0.0f;
        // Read only once the bone's own pose holds still (walking up the
        // hierarchy for them costs more than a pose that moves every frame saves).
        bool hasVersions = false;
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;  // stands for the parent's world pose
        const Transform* target = nullptr;
        uint64_t targetVersion = 0;  // stands for the target's world position
    };
    static bool SameOwnPose(const Reading& a, const Reading& b);
    bool _hasLast = false;
    Reading _last;
};

}  // namespace engine
