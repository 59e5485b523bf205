#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

// Base of the controls the pointer works: a button, a toggle, a slider. It
// keeps track of the pointer over it and shows its state through the
// transition:
//   ColorTint  multiplies the colour `targetGraphic` had at Awake by the
//              state's colour, fading over `fadeDuration`;
//   Scale      eases this element's RectTransform to `pressedScale` while pressed
//              and back, over `scaleDuration` (children shrink with it).
// A control is disabled (disabled colour, no events answered) when its own
// `interactable` is off or a CanvasGroup above it has `interactable` off; a
// group with ignoreParentGroups hides the groups above it. Fades run on
// unscaled time, so a paused game still shows its buttons pressing.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale, ColorTintAndScale };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic tinted; the first Graphic on this object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // seconds
    float pressedScale = 0.95f;
    float scaleDuration = 0.1f;  // seconds

    // This control's flag and every CanvasGroup above it.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    bool IsPointerInside() const { return _pointerInside > 0; }
    bool IsPointerDown() const { return _pointerDown; }
    // Moves the look to the current state; at once, or with the fades.
    void ApplyTransition(bool instant);

private:
    bool TintsColor() const;
    bool Scales() const;
    Color StateColor(SelectionState state) const;

    int _pointerInside = 0;  // pointers over it (fingers and the mouse)
    bool _pointerDown = false;
    SelectionState _shownState = SelectionState::Normal;
    Color _baseColor = Color::White();  // the target graphic's own colour
    Color _colorFrom, _colorTo;         // tints
    float _colorProgress = 1;           // 0..1 of the fade
    float _scaleFrom = 1, _scaleTo = 1, _scaleNow = 1;
    float _scaleProgress = 1;
    Vec2 _baseScale{1, 1};  // the element's scale at rest, taken when a press begins
    bool _hasShown = false;
};

}  // namespace engine
