#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Kestrune {

// A kinematic platform that, once started (a switch, typically), turns at
// `rotationSpeed` towards the end angle given by a marker and snaps onto it.
// Resting -> turning -> resting at the end angle.
class RotatingPlatform : public engine::Behaviour {
public:
    static constexpr float NO_STEP_YET = 2147483648.0f;
    static constexpr float SNAP_ANGLE = 8.0f;   // degrees: within this and closing in, snap
    static constexpr float EXACT_ANGLE = 0.1f;  // degrees: as good as there

    // The marker whose rotation gives the end angle; destroyed at creation.
    engine::Ref<engine::Transform> endAngleMatch;
    // Degrees per second, counter-clockwise for positive values; the platform
    // always turns this way round, whichever way is shorter.
    float rotationSpeed = 75.0f;

    // Starts (or restarts) turning towards the end angle.
    void StartMoving();

    bool IsMoving() const { return motorOn; }
    float EndAngle() const { return endAngle; }

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> rb2D;
    bool motorOn = false;
    float endAngle = 0.0f;  // degrees in [0, 360)
    float lastAngleDist = NO_STEP_YET;
};

}  // namespace Kestrune
