/*
 * Compares fired angles with a stored solution, in order, and offers the next one while all
 * matched.
 */
#include "flow/HintPath.h"

#include <cmath>

namespace Kestrune {

float HintPath::AngleBetween(float a, float b) {
    // Handles the wrap at 360: 359 against 0.5 differs by 358.5, so the turn is 1.5 and still
    // matches.
    const float turn = std::fmod(std::fabs(a - b), 360.0f);
    return turn > 180.0f ? 360.0f - turn : turn;
}

void HintPath::ShotFired(float degrees) {
    if (!_strayed) {
        // The bound comes first: a shot beyond the solution's end counts as straying.
        const bool onPath = _fired < static_cast<int>(_solution.size()) &&
                            AngleBetween(degrees, _solution[static_cast<size_t>(_fired)]) <= MATCH_DEGREES;
        if (!onPath) _strayed = true;
    }
    ++_fired;
}

std::optional<int> HintPath::NextShot() const {
    if (_strayed || _fired >= static_cast<int>(_solution.size())) return std::nullopt;
    return _fired;
}

std::optional<float> HintPath::NextAngle() const {
    const auto shot = NextShot();
    if (!shot) return std::nullopt;
    return _solution[static_cast<size_t>(*shot)];
}

}  // namespace Kestrune
