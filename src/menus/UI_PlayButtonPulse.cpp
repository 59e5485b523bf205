/*
 * Runs a two-phase cycle: _pulseDelay counts down to zero, then _animationTime counts up to one
 * second while the buttons are scaled, and then a new delay is drawn. One call handles just one
 * phase, so the pulse starts on the update after the delay runs out.
 */
#include "menus/UI_PlayButtonPulse.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

void UI_PlayButtonPulse::Awake() {
    // Evaluate looks keys up by time; a hand-written curve may list them out of order.
    std::stable_sort(
        curve.keys.begin(), curve.keys.end(),
        [](const engine::AnimationKey& a, const engine::AnimationKey& b) { return a.time < b.time; });
    _pulseDelay = engine::Random::Range(minDelay, maxDelay);
    _animationTime = 0.0f;
}

void UI_PlayButtonPulse::UpdateRuntimeItem() {
    const float dt = engine::Time::DeltaTime();
    if (_pulseDelay > 0.0f) {
        _pulseDelay -= dt;
        return;
    }
    if (_animationTime < 1.0f) {
        // Reduced motion keeps the rhythm and drops the swell.
        const float swell =
            PlayerOptions::ReducedMotion() ? 0.0f : curve.Evaluate(_animationTime) * animScaleFactor;
        // The curve's value is added to the resting scale of 1: a value of 0.15 with
        // animScaleFactor 2 gives 1.3.
        SetScale(1.0f + swell);
        _animationTime += dt;
        return;
    }
    // The last sample can fall short of the curve's end, so the scale is set back to exactly 1
    // before the next pause.
    SetScale(1.0f);
    _animationTime = 0.0f;
    _pulseDelay = engine::Random::Range(minDelay, maxDelay);
}

void UI_PlayButtonPulse::SetScale(float scale) {
    for (const auto& button : buttonTransforms) {
        if (button) button->scale = {scale, scale};
    }
}

KESTRUNE_REGISTER_TYPE(UI_PlayButtonPulse, UIVisibleCanvasUpdateRuntimeItem) {
    type.Field("buttonTransforms", &UI_PlayButtonPulse::buttonTransforms)
        .Field("curve", &UI_PlayButtonPulse::curve)
        .Field("animScaleFactor", &UI_PlayButtonPulse::animScaleFactor)
        .Field("minDelay", &UI_PlayButtonPulse::minDelay)
        .Field("maxDelay", &UI_PlayButtonPulse::maxDelay);
}

}  // namespace Kestrune
