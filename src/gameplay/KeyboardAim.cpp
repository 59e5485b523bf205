/*
 * Turns held arrow keys into an aim angle frame by frame; a fire press returns first, leaving the
 * angle and the hold time untouched.
 */
#include "gameplay/KeyboardAim.h"

#include <cmath>

#include "engine/input/Input.h"

namespace Kestrune {

using engine::Input;
using engine::Key;

KeyboardAim::Action KeyboardAim::Update(float seconds) {
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) return Action::Fire;
    const int turn = (Input::GetKey(Key::Left) || Input::GetKey(Key::Up) ? 1 : 0) -
                     (Input::GetKey(Key::Right) || Input::GetKey(Key::Down) ? 1 : 0);
    // Opposite keys cancel out and count as a release.
    if (turn == 0) {
        _held = 0.0f;
        return Action::None;
    }
    const float rate = _held < FAST_AFTER ? SLOW_TURN : FAST_TURN;
    _held += seconds;
    // Wraps into -180 to 180: 179 plus 3 gives -178.
    _angle = std::remainder(_angle + float(turn) * rate * seconds, 360.0f);
    return Action::Turn;
}

engine::Vec2 KeyboardAim::direction() const {
    const float radians = _angle * 3.1415927f / 180.0f;
    return {std::cos(radians), std::sin(radians)};
}

}  // namespace Kestrune
