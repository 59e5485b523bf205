/*
 * Turns a press of the back key into a delayed click, provided the watched canvas is also the
 * registry's top one. Update starts the routine and the pause together, then counts the pause down
 * in later frames.
 */
#include "menus/UI_AndroidBackClickButton.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "menus/UICanvasRuntimeSet.h"

namespace Kestrune {

void UI_AndroidBackClickButton::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) && _currendDelayTime <= 0.0f && activeCanvas &&
        activeCanvas->IsActiveAndEnabled()) {
        if (uiCanvasRuntimeSet && uiCanvasRuntimeSet->GetTopSortedCanvas() == activeCanvas.Get()) {
            StartRoutine(DelayedClick());
            // Set only when a click was started; a press under another top screen costs no pause.
            _currendDelayTime = delayBetweenClicks;
        }
        return;
    }
    // Unscaled time keeps the pause running when game time is slowed or stopped. The countdown
    // ends once it reaches -1.
    if (_currendDelayTime > -1.0f) _currendDelayTime -= engine::Time::UnscaledDeltaTime();
}

engine::Routine UI_AndroidBackClickButton::DelayedClick() {
    co_await engine::NextFrame{};
    if (backButton) backButton->Press();
}

KESTRUNE_REGISTER_TYPE(UI_AndroidBackClickButton, engine::Behaviour) {
    type.Field("uiCanvasRuntimeSet", &UI_AndroidBackClickButton::uiCanvasRuntimeSet)
        .Field("backButton", &UI_AndroidBackClickButton::backButton)
        .Field("activeCanvas", &UI_AndroidBackClickButton::activeCanvas)
        .Field("delayBetweenClicks", &UI_AndroidBackClickButton::delayBetweenClicks);
}

}  // namespace Kestrune
