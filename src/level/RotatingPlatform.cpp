#include "level/RotatingPlatform.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Kestrune {

void RotatingPlatform::Awake() {
    rb2D = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (endAngleMatch) {
        endAngle = engine::math::Repeat(endAngleMatch->rotation(), 360.0f);
        if (endAngle >= 360.0f) endAngle = 0.0f;
        engine::GameObject::Destroy(endAngleMatch->gameObject());
    }
}

void RotatingPlatform::StartMoving() {
    lastAngleDist = NO_STEP_YET;
    motorOn = true;
}

void RotatingPlatform::FixedUpdate() {
    if (!motorOn || !rb2D) return;
    // Kinematic turn: carried out by the physics update that follows, pushing what it meets.
    const float turned = rb2D->rotation() + rotationSpeed * engine::Time::FixedDeltaTime();
    rb2D->MoveRotation(turned);
    const float d = engine::math::DeltaAngle(turned, endAngle);
    const float a = std::fabs(d);
    // Landing exactly on the angle counts too, or the platform would turn past it for good.
    const bool there = a < EXACT_ANGLE;
    const bool closingIn = lastAngleDist < SNAP_ANGLE && lastAngleDist > a;
    if (lastAngleDist != NO_STEP_YET && (there || closingIn)) {
        motorOn = false;
        // The end angle's turn nearest the body, so the snap never sweeps a full circle back.
        rb2D->MoveRotation(turned + d);
    }
    lastAngleDist = a;
}

KESTRUNE_REGISTER_TYPE(RotatingPlatform, engine::Behaviour) {
    type.Field("endAngleMatch", &RotatingPlatform::endAngleMatch)
        .Field("rotationSpeed", &RotatingPlatform::rotationSpeed)
        .Method("StartMoving", &RotatingPlatform::StartMoving);
}

}  // namespace Kestrune
