/*
 * Moves one element from a start to an end position with a routine that advances a shared progress
 * value each frame. StartMovement builds the two curve functions, resets the progress and puts the
 * element at its start before it launches Slide. Slide then evaluates both axes from the same
 * progress until it reaches 1, snaps to the end and raises the optional event. A start without a
 * RectTransform, or while inactive, logs a warning instead of sliding.
 */
#include "menus/UI_Ease_AnchoredPosition.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kestrune {

namespace {

std::function<float(float, float, float)> EaseFunction(engine::EaseType type) {
    return [type](float from, float to, float t) { return engine::Easing::Evaluate(type, from, to, t); };
}

}  // namespace

void UI_Ease_AnchoredPosition::Awake() {
    if (!_rectTransform) _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

void UI_Ease_AnchoredPosition::StartMovement(engine::Vec2 from, engine::Vec2 to) {
    fromPosition = from;
    toPosition = to;
    StartMovement();
}

void UI_Ease_AnchoredPosition::StartMovement() {
    if (!_rectTransform) {
        engine::Log::Warning("UI_Ease_AnchoredPosition on '" + gameObject()->Name() +
                             "': no RectTransform to move; set _rectTransform or add one to the object");
        return;
    }
    // The curves are fixed here, so a changed ease type takes effect at the next start, whereas
    // Slide reads the two end positions afresh each frame.
    _xFunction = EaseFunction(xEase);
    _yFunction = EaseFunction(yEase);
    _time = 0.0f;
    _moving = true;
    _rectTransform->anchoredPosition = fromPosition;
    // A restart replaces the running slide: two would both advance _time.
    if (_slide) StopRoutine(_slide);
    _slide = StartRoutine(Slide());
    if (!_slide) {
        _moving = false;
        engine::Log::Warning("UI_Ease_AnchoredPosition on '" + gameObject()->Name() +
                             "': started while inactive; the element stays at its start");
    }
}

engine::Routine UI_Ease_AnchoredPosition::Slide() {
    while (_moving && _rectTransform) {
        // Evaluated before the progress advances, so the first pass draws the start. With
        // easeSpeed 2 and frames of 0.125 s the passes draw progress 0, 0.25 and 0.5; the fourth
        // brings _time to 1 and lands on toPosition.
        engine::Vec2 position{_xFunction(fromPosition.x, toPosition.x, _time),
                              _yFunction(fromPosition.y, toPosition.y, _time)};
        _time += engine::Time::DeltaTime() * easeSpeed;
        const bool finished = _time >= 1.0f;
        if (finished) {
            position = toPosition;
            _moving = false;
        }
        // Placed before the event, so its listeners see the element at rest.
        _rectTransform->anchoredPosition = position;
        if (finished) {
            // Cleared before the event, so a listener that calls StartMovement begins a new slide
            // instead of stopping the routine it is being called from.
            _slide = 0;
            if (onFinishedEvent) onFinishedEvent->Raise();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

KESTRUNE_REGISTER_TYPE(UI_Ease_AnchoredPosition, engine::Behaviour) {
    type.Field("xEase", &UI_Ease_AnchoredPosition::xEase)
        .Field("yEase", &UI_Ease_AnchoredPosition::yEase)
        .Field("easeSpeed", &UI_Ease_AnchoredPosition::easeSpeed)
        .Field("onFinishedEvent", &UI_Ease_AnchoredPosition::onFinishedEvent)
        .Field("fromPosition", &UI_Ease_AnchoredPosition::fromPosition)
        .Field("toPosition", &UI_Ease_AnchoredPosition::toPosition)
        .Field("_rectTransform", &UI_Ease_AnchoredPosition::_rectTransform)
        .Method("StartMovement",
                static_cast<void (UI_Ease_AnchoredPosition::*)()>(&UI_Ease_AnchoredPosition::StartMovement));
}

}  // namespace Kestrune
