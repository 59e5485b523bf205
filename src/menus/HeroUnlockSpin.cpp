/*
 * Steps through the waits of the spin: a caller waits Interval(), then calls Advance() to learn
 * whether another step follows.
 */
#include "menus/HeroUnlockSpin.h"

namespace Kestrune {

bool HeroUnlockSpin::Advance() {
    _budget -= _interval;
    if (_budget >= 0.0f) {
        if (_candidates == 1) _interval = SINGLE_INTERVAL;
    } else {
        // Starting at 0.1 s, eleven growths give about 0.465 s; the twelfth, about 0.535 s, ends
        // the spin.
        _interval *= SLOWDOWN;
    }
    return _interval <= STOP_INTERVAL;
}

std::vector<float> HeroUnlockSpin::Intervals(int candidates) {
    std::vector<float> waits;
    HeroUnlockSpin spin(candidates);
    do {
        waits.push_back(spin.Interval());
    } while (spin.Advance());
    return waits;
}

}  // namespace Kestrune
