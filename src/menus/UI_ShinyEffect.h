#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

namespace Kestrune {

// A shine sprite sweeping to and fro across its parent button to draw the eye
// to something the player can afford. With the defaults: wait 2 s, sweep right
// in 1.1 s, sweep straight back left in 1.1 s, wait 2 s, and so on.
//
// It moves only while its screen is visible, its parent button (when there is
// one) is interactable, and the effect is enabled.
class UI_ShinyEffect : public UIVisibleCanvasUpdateRuntimeItem {
public:
    float scrollTime = 1.1f;       // seconds per sweep
    float leftCycleDelay = 0.0f;   // seconds before a leftward sweep
    float rightCycleDelay = 2.0f;  // seconds before a rightward sweep
    bool startEnabled = true;

    void EnableAnimation(bool enable);
    void ResetAnimation();
    bool IsAnimationEnabled() const { return _enabled; }

    void Awake() override;
    void OnEnable() override;
    void UpdateRuntimeItem() override;

private:
    void Place(engine::Vec2 position);

    engine::Ref<engine::RectTransform> _rectTransform;
    float _currentTime = 0.0f;   // seconds into the current sweep
    float _currentDelay = 0.0f;  // seconds waited before it
    float _normalizedValue = 0.0f;
    // Anchored positions, canvas units: left of the button and right of it.
    engine::Vec2 _startPosition, _endPosition;
    engine::Vec2 _currentStartPosition, _currentEndPosition;
    bool _goRight = true;
    bool _enabled = true;
    engine::Ref<engine::Button> _parentButton;
};

}  // namespace Kestrune
