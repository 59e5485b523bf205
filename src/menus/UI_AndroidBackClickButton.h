#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace Kestrune {

class UICanvasRuntimeSet;

// Maps the back key (Escape on the desktop) onto one screen's back control,
// only while that screen is the top one, and then not again for
// `delayBetweenClicks` seconds. The click runs one frame after the key.
class UI_AndroidBackClickButton : public engine::Behaviour {
public:
    std::shared_ptr<UICanvasRuntimeSet> uiCanvasRuntimeSet;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Canvas> activeCanvas;
    float delayBetweenClicks = 1.5f;  // seconds

    void Update() override;

private:
    engine::Routine DelayedClick();

    float _currendDelayTime = -1.0f;  // seconds left of the pause after a click
};

}  // namespace Kestrune
