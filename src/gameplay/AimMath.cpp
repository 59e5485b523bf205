#include "gameplay/AimMath.h"

#include <cmath>

namespace Kestrune::AimMath {

float AimAngle(engine::Vec2 v) {
    return std::atan2(v.y, v.x) * 180.0f / 3.1415927f;
}

Pose PoseForAngle(float aimAngle) {
    // Signed shortest turn from the aim to straight down, then folded so that
    // `a` runs 180..360 on the right-hand side and 0..180 on the left.
    float delta = engine::math::DeltaAngle(aimAngle, -90.0f);
    if (delta <= -180.0f) delta += 360.0f;
    const float a = std::fabs(180.0f - delta);
    Pose pose;
    pose.facingRight = a > 180.0f;
    pose.clipTime = a > 180.0f ? 1.0f - (a - 180.0f) / 180.0f : a / 180.0f;
    return pose;
}

void ArcPoints(engine::Vec2 direction, float speed, float gravity, float dt, int count,
               std::vector<engine::Vec2>& out) {
    out.clear();
    engine::Vec2 v = direction * speed;
    engine::Vec2 p{};
    for (int i = 0; i < count; ++i) {
        v.y -= gravity * dt;
        p += v * dt;
        out.push_back(p);
    }
}

}  // namespace Kestrune::AimMath
