#pragma once

#include "engine/core/Math.h"

namespace Kestrune {

// The world rotation (degrees) of a comic word that bursts out along
// `direction`. The word art lies along +x, so `angleOffset` (90 for most
// words) stands it across the hit. A readable word that would point left is
// turned half a turn so its letters are never upside down. A zero direction
// counts as pointing right.
inline float ComicWordRotation(engine::Vec2 direction, bool isReadableText, float angleOffset) {
    float angle = engine::math::AngleOf(direction);  // atan2(0, 0) is 0: a zero direction points right
    if (isReadableText && (angle < -90.0f || angle > 90.0f)) angle += 180.0f;
    return angle + angleOffset;
}

}  // namespace Kestrune
