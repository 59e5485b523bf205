#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace Kestrune {

// The back key over several screens at once: while it is held, the back
// control of the last listed screen that is shown is clicked, again every
// `delayBetweenClicks` seconds.
class UI_AndroidBackClickMultiCanvas : public engine::Behaviour {
public:
    struct CanvasButtonCombo {
        engine::Ref<engine::Canvas> canvas;
        engine::Ref<engine::Button> backButton;
    };

    std::vector<CanvasButtonCombo> canvases;
    float delayBetweenClicks = 0.5f;  // seconds

    void Update() override;

private:
    engine::Routine DelayedClick(engine::Ref<engine::Button> button);

    float _currendDelayTime = -1.0f;
};

}  // namespace Kestrune
