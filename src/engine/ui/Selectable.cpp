/*
 * Turns pointer events and interactability into a look for a control. The pointer handlers change
 * only a counter and a flag. Update then calls ApplyTransition every frame, which derives the
 * state afresh through CurrentSelectionState, starts a new fade or ease when that state differs
 * from the one last shown, and advances whatever is running. Because the state is polled, a
 * CanvasGroup switched off far above shows here without any notification. Awake must run before
 * the first tint, since it records the colour that the tints multiply.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Selectable, Behaviour) {
    TypeRegistry::Get().AddEnum(typeid(Selectable::Transition),
                                {{"None", 0}, {"ColorTint", 1}, {"Scale", 2}, {"ColorTintAndScale", 3}});
    type.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("scaleDuration", &Selectable::scaleDuration);
}

// The walk starts at this object, so a CanvasGroup on the control itself counts too. A group's own
// `interactable` is tested before ignoreParentGroups, so a group that shuts out its parents can
// still disable the control.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        const auto* group = g->GetComponent<CanvasGroup>();
        if (!group) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

// The order of the tests is the priority: Disabled beats Pressed, which beats Highlighted. A press
// dragged off the control shows Normal, and Pressed again if the pointer returns while still held.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && IsPointerInside()) return SelectionState::Pressed;
    if (IsPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
    if (targetGraphic) _baseColor = targetGraphic->color;
}

void Selectable::OnEnable() {
    ApplyTransition(true);
}

// Puts back the resting scale if disabled in mid-press. Clearing _hasShown makes the next OnEnable
// snap to its state instead of fading from an old one.
void Selectable::OnDisable() {
    _pointerInside = 0;
    _pointerDown = false;
    if (_scaleNow != 1 && Scales()) {
        if (RectTransform* rt = rectTransform()) rt->scale = _baseScale;
    }
    _scaleFrom = _scaleTo = _scaleNow = 1;
    _scaleProgress = 1;
    _hasShown = false;
}

bool Selectable::TintsColor() const {
    return transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
}

bool Selectable::Scales() const {
    return transition == Transition::Scale || transition == Transition::ColorTintAndScale;
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Normal:
            break;
    }
    return normalColor;
}

void Selectable::ApplyTransition(bool instant) {
    const SelectionState state = CurrentSelectionState();
    if (!_hasShown || state != _shownState) {
        const Color target = StateColor(state);
        // Uses the old _colorTo and _colorProgress, so it must precede the two assignments below.
        // A fade from 1 to 0.78 interrupted halfway restarts from 0.89, without a jump.
        _colorFrom = _hasShown ? Color::Lerp(_colorFrom, _colorTo, _colorProgress) : target;
        _colorTo = target;
        _colorProgress = instant || fadeDuration <= 0 ? 1 : 0;

        const float scaleTarget = state == SelectionState::Pressed ? pressedScale : 1.0f;
        if (scaleTarget != _scaleTo) {
            // Leaving rest: whatever scale the element has now is its own.
            if (_scaleNow == 1) {
                if (RectTransform* rt = rectTransform()) _baseScale = rt->scale;
            }
            _scaleFrom = _scaleNow;
            _scaleTo = scaleTarget;
            _scaleProgress = instant || scaleDuration <= 0 ? 1 : 0;
        }
        _shownState = state;
        _hasShown = true;
    }
    const float dt = Time::UnscaledDeltaTime();
    // With a fadeDuration of 0.1 and a 0.02 s frame, progress grows by 0.2 and the fade takes five
    // frames. A duration of 0 began at progress 1, so it is not divided by.
    if (_colorProgress < 1) _colorProgress = std::min(1.0f, _colorProgress + dt / fadeDuration);
    if (TintsColor() && targetGraphic) {
        targetGraphic->color = _baseColor * Color::Lerp(_colorFrom, _colorTo, _colorProgress);
    }

    // The second test catches an instant change, whose progress is already 1 but whose scale is
    // not yet written. Once settled, the RectTransform is left alone.
    if (Scales() && (_scaleProgress < 1 || _scaleNow != _scaleTo)) {
        if (_scaleProgress < 1) _scaleProgress = std::min(1.0f, _scaleProgress + dt / scaleDuration);
        _scaleNow = Easing::Evaluate(EaseType::QuadOut, _scaleFrom, _scaleTo, _scaleProgress);
        if (RectTransform* rt = rectTransform()) rt->scale = _baseScale * _scaleNow;
    }
}

void Selectable::Update() {
    ApplyTransition(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++_pointerInside;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    // OnDisable may have zeroed the count before a late exit arrives; a negative count would
    // swallow the next enter.
    _pointerInside = std::max(0, _pointerInside - 1);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pointerDown = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
}

}  // namespace engine
