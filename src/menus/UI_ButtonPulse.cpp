/*
 * Drives a button's scale from a cosine wave while a state name is set. Play starts the wave from
 * rest, Update advances it, and the stop trigger clears the name and restores the scale.
 */
#include "menus/UI_ButtonPulse.h"

#include <cmath>
#include <numbers>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Kestrune {

void UI_ButtonPulse::Awake() {
    _rectTransform = engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
}

void UI_ButtonPulse::OnEnable() {
    if (!startState.empty()) Play(startState);
}

void UI_ButtonPulse::Play(std::string_view state) {
    // The name is not checked; each non-empty one runs the same pulse.
    _state = std::string(state);
    _time = 0.0f;
}

void UI_ButtonPulse::SetTrigger(std::string_view trigger) {
    if (trigger != STOP_TRIGGER) return;
    _state.clear();
    // Update writes no scale once the state is empty, so the rest size must be set here.
    SetScale(1.0f);
}

void UI_ButtonPulse::Update() {
    if (_state.empty() || period <= 0.0f) return;
    _time = std::fmod(_time + engine::Time::DeltaTime(), period);
    // Eases out and back in once per period: 0 at rest, `amplitude` halfway.
    const float wave = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * _time / period);
    // With amplitude 0.06 and period 0.9, the scale is 1.03 at 0.225 s and 1.06 at 0.45 s.
    SetScale(1.0f + amplitude * wave);
}

void UI_ButtonPulse::SetScale(float scale) {
    if (_rectTransform) _rectTransform->scale = {scale, scale};
}

KESTRUNE_REGISTER_TYPE(UI_ButtonPulse, engine::Behaviour) {
    type.Field("amplitude", &UI_ButtonPulse::amplitude)
        .Field("period", &UI_ButtonPulse::period)
        .Field("startState", &UI_ButtonPulse::startState);
}

}  // namespace Kestrune
