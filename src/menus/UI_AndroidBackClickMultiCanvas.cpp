/*
 * Polls the back key and clicks the button paired with a shown canvas, then pauses before the next
 * click. Screens are judged by their own active state and list position, with no registry
 * involved.
 */
#include "menus/UI_AndroidBackClickMultiCanvas.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Kestrune {

void UI_AndroidBackClickMultiCanvas::Update() {
    // GetKey reports the held state, so a key kept down fires again after each pause.
    if (engine::Input::GetKey(engine::Key::Escape) && _currendDelayTime <= 0.0f) {
        const CanvasButtonCombo* shown = nullptr;
        for (const CanvasButtonCombo& combo : canvases) {
            // No break here: a later entry overrides an earlier one, so overlays belong after the
            // screens they cover.
            if (combo.canvas && combo.canvas->IsActiveAndEnabled()) shown = &combo;
        }
        if (shown && shown->backButton) {
            _currendDelayTime = delayBetweenClicks;
            // The button is passed by value, so the routine holds its own reference across the
            // frame wait.
            StartRoutine(DelayedClick(shown->backButton));
            return;
        }
    }
    if (_currendDelayTime > -1.0f) _currendDelayTime -= engine::Time::UnscaledDeltaTime();
}

engine::Routine UI_AndroidBackClickMultiCanvas::DelayedClick(engine::Ref<engine::Button> button) {
    co_await engine::NextFrame{};
    if (button) button->Press();
}

KESTRUNE_REGISTER_TYPE_AS(UI_AndroidBackClickMultiCanvas::CanvasButtonCombo, void, "CanvasButtonCombo") {
    type.Field("canvas", &UI_AndroidBackClickMultiCanvas::CanvasButtonCombo::canvas)
        .Field("backButton", &UI_AndroidBackClickMultiCanvas::CanvasButtonCombo::backButton);
}
KESTRUNE_REGISTER_TYPE(UI_AndroidBackClickMultiCanvas, engine::Behaviour) {
    type.Field("canvases", &UI_AndroidBackClickMultiCanvas::canvases)
        .Field("delayBetweenClicks", &UI_AndroidBackClickMultiCanvas::delayBetweenClicks);
}

}  // namespace Kestrune
