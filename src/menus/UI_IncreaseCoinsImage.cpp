/*
 * Drives a looping scale pulse from Update. StartAnimation looks up the icon's RectTransform,
 * binds the curve and restarts the progress, and EndAnimation stops the loop and restores normal
 * size. Without a RectTransform the start is refused with a warning.
 */
#include "menus/UI_IncreaseCoinsImage.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kestrune {

void UI_IncreaseCoinsImage::StartAnimation() {
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    if (!_rectTransform) {
        engine::Log::Warning("UI_IncreaseCoinsImage on '" + gameObject()->Name() +
                             "': no RectTransform on the icon; it does not pulse");
        return;
    }
    const engine::EaseType ease = springEase;
    _sprintFunction = [ease](float from, float to, float t) {
        return engine::Easing::Evaluate(ease, from, to, t);
    };
    _time = 0.0f;
    _moving = true;
}

void UI_IncreaseCoinsImage::EndAnimation() {
    _moving = false;
    // Resets to a scale of 1 whatever fromScale is, so stopping in mid-pulse leaves no odd size
    // behind.
    if (_rectTransform) _rectTransform->scale = {1, 1};
}

void UI_IncreaseCoinsImage::Update() {
    if (!_moving || !_rectTransform) return;
    const float s = _sprintFunction(fromScale, toScale, _time);
    _rectTransform->scale = {s, s};
    _time += engine::Time::DeltaTime() * easeSpeed;
    // Restarts from zero and drops any excess. At easeSpeed 2 with frames of 0.125 s, a pulse
    // draws progress 0, 0.25, 0.5 and 0.75, then begins again.
    if (_time >= 1.0f) _time = 0.0f;
}

KESTRUNE_REGISTER_TYPE(UI_IncreaseCoinsImage, engine::Behaviour) {
    type.Field("springEase", &UI_IncreaseCoinsImage::springEase)
        .Field("easeSpeed", &UI_IncreaseCoinsImage::easeSpeed)
        .Field("fromScale", &UI_IncreaseCoinsImage::fromScale)
        .Field("toScale", &UI_IncreaseCoinsImage::toScale)
        .Method("StartAnimation", &UI_IncreaseCoinsImage::StartAnimation)
        .Method("EndAnimation", &UI_IncreaseCoinsImage::EndAnimation);
}

}  // namespace Kestrune
