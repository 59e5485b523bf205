#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"
#include "engine/ui/RectTransform.h"
#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

namespace Kestrune {

// Makes buttons pulse now and then while their screen is visible: a pause
// drawn from [minDelay, maxDelay], then one second of scale following `curve`.
// Only visible frames count, so a hidden screen's pause does not run out.
class UI_PlayButtonPulse : public UIVisibleCanvasUpdateRuntimeItem {
public:
    std::vector<engine::Ref<engine::RectTransform>> buttonTransforms;
    // Added scale over the pulse's 0..1 s; only its keys matter, in time order:
    //   "curve": {"keys": [[0, 0], [0.5, 0.15], [1, 0]]}
    engine::AnimationCurve curve;
    float animScaleFactor = 1.0f;
    float minDelay = 4.0f;  // seconds between pulses
    float maxDelay = 8.0f;

    void Awake() override;
    void UpdateRuntimeItem() override;

private:
    void SetScale(float scale);

    float _pulseDelay = 0.0f;     // seconds left before the next pulse
    float _animationTime = 0.0f;  // seconds into the running pulse
};

}  // namespace Kestrune
