#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace Kestrune {

// Timed effects over whole screens, as routines the caller runs on one of its
// own behaviours (so the fade stops when that behaviour goes away).
class UI_Effects {
public:
    using FunctionFinished = std::function<void()>;

    // Sets `startAlpha` at once, holds it for `startDelay` game seconds, then
    // moves the group's alpha in a straight line to `endAlpha` over `duration`
    // seconds, lands on it exactly and calls `onFinished` (when given). A group
    // destroyed during the fade ends it without the call.
    static engine::Routine FadeCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, float startDelay,
                                      float startAlpha, float endAlpha, float duration,
                                      FunctionFinished onFinished = {});
};

}  // namespace Kestrune
