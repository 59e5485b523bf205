#pragma once

#include "engine/core/Math.h"

namespace Kestrune {

// Aiming for players who cannot drag: the arrow keys turn the aim about the
// hero (left and up counter-clockwise, right and down clockwise), Enter or
// Space fires along it. Holding a key turns slowly at first, for fine aim,
// then faster. Reads the keys each frame and says what the hero should do.
class KeyboardAim {
public:
    enum class Action { None, Turn, Fire };

    // One frame of `seconds`; `aimAngle` afterwards is the aim in degrees
    // (0 right, counter-clockwise, -180 to 180).
    Action Update(float seconds);
    float aimAngle() const { return _angle; }
    engine::Vec2 direction() const;
    // A drag aimed elsewhere: the keys carry on from there.
    void Follow(float angle) { _angle = angle; }

    static constexpr float SLOW_TURN = 30.0f;    // degrees per second while a key is new
    static constexpr float FAST_TURN = 120.0f;   // degrees per second once held
    static constexpr float FAST_AFTER = 0.5f;    // seconds of holding before the fast turn
    static constexpr float AIM_DISTANCE = 3.0f;  // world units: where the cross-hair sits

private:
    float _angle = 45.0f;
    float _held = 0.0f;  // seconds the turn keys have been held
};

}  // namespace Kestrune
