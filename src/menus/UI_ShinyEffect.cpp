/*
 * Moves a shine sprite back and forth between two points worked out in Awake from its laid-out
 * position and width. Each update first uses up the delay for the current direction, then advances
 * the sweep; at its end the two end points are swapped and both timers cleared. ResetAnimation
 * returns to the state before the first rightward sweep, and Awake, OnEnable and EnableAnimation
 * all end with it.
 */
#include "menus/UI_ShinyEffect.h"

#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kestrune {

void UI_ShinyEffect::Awake() {
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    if (!_rectTransform) {
        engine::Log::Warning("UI_ShinyEffect on '" + gameObject()->Name() +
                             "': no RectTransform on the shine; it stays put");
    } else {
        // One shine width beyond each side of where it was laid out, level
        // with it, so each sweep enters and leaves the button whole.
        const engine::Vec2 laidOut = _rectTransform->anchoredPosition;
        // With a laid-out x of 0 and a width of 100, the sweep runs from -100 to 100. The position
        // is read before Place moves the shine, since both ends depend on it.
        const float w = _rectTransform->size().x;
        _startPosition = {laidOut.x - w, laidOut.y};
        _endPosition = {laidOut.x + w, laidOut.y};
        Place(_startPosition);
    }
    if (engine::GameObject* parent = gameObject()->parent())
        _parentButton = parent->GetComponent<engine::Button>();
    _enabled = startEnabled;
    ResetAnimation();
}

void UI_ShinyEffect::OnEnable() {
    UIVisibleCanvasUpdateRuntimeItem::OnEnable();
    ResetAnimation();
}

void UI_ShinyEffect::ResetAnimation() {
    _goRight = true;
    _currentTime = 0.0f;
    _currentDelay = 0.0f;
    _currentStartPosition = _startPosition;
    _currentEndPosition = _endPosition;
    Place(_startPosition);
}

void UI_ShinyEffect::EnableAnimation(bool enable) {
    _enabled = enable;
    ResetAnimation();
}

void UI_ShinyEffect::UpdateRuntimeItem() {
    // Returning here leaves the timers untouched, so a sweep halted by a disabled button carries
    // on from the same point.
    if (_parentButton && !_parentButton->IsInteractable()) return;
    if (!_enabled || !canvas || !canvas->enabled()) return;

    const float dt = engine::Time::DeltaTime();
    const float limit = _goRight ? rightCycleDelay : leftCycleDelay;
    // The delay must exceed the limit, so a limit of 0 is passed within one update: with dt = 0.02
    // the delay goes from 0 to 0.02 and the sweep starts at once.
    if (_currentDelay <= limit) {
        _currentDelay += dt;
        if (_currentDelay <= limit) return;
    }
    _currentTime += dt;
    // At 0.55 s of a 1.1 s sweep this gives 0.5, halfway. A scrollTime of 0 counts as a finished
    // sweep, which avoids dividing by zero.
    _normalizedValue = scrollTime > 0.0f ? _currentTime / scrollTime : 1.0f;
    Place(engine::Vec2::Lerp(_currentStartPosition, _currentEndPosition,
                             engine::math::Clamp01(_normalizedValue)));
    if (_currentTime > scrollTime) {
        Place(_startPosition);
        _currentTime = 0.0f;
        _currentDelay = 0.0f;
        std::swap(_currentStartPosition, _currentEndPosition);
        _goRight = !_goRight;
    }
}

void UI_ShinyEffect::Place(engine::Vec2 position) {
    if (_rectTransform) _rectTransform->anchoredPosition = position;
}

KESTRUNE_REGISTER_TYPE(UI_ShinyEffect, UIVisibleCanvasUpdateRuntimeItem) {
    type.Field("scrollTime", &UI_ShinyEffect::scrollTime)
        .Field("leftCycleDelay", &UI_ShinyEffect::leftCycleDelay)
        .Field("rightCycleDelay", &UI_ShinyEffect::rightCycleDelay)
        .Field("startEnabled", &UI_ShinyEffect::startEnabled)
        .Method("EnableAnimation", &UI_ShinyEffect::EnableAnimation)
        .Method("ResetAnimation", &UI_ShinyEffect::ResetAnimation);
}

}  // namespace Kestrune
