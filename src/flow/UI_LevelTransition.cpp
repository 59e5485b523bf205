/*
 * Wipes the screen closed and open by scaling one RectTransform, and raises the level change while
 * it is closed. The PlayCloseThenOpen methods choose the event and hand over to
 * DoPlayCloseThenOpenLevelTransition, which closes, waits, raises the event, waits again and
 * opens. StartTransition does the scaling for both directions. The two routines are coupled
 * through _animationRunning, a single flag shared by every transition, so overlapping wipes would
 * disturb each other's scale and waiting.
 */
#include "flow/UI_LevelTransition.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

void UI_LevelTransition::Awake() {
    if (blockingImage) blockingImage->SetActive(false);
}

void UI_LevelTransition::SetScale(float scale) {
    if (scaleRectTransform) scaleRectTransform->scale = {scale, scale};
}

engine::Routine UI_LevelTransition::StartTransition(float startScale, float endScale, float duration,
                                                    engine::EaseType curve) {
    // Must be set before the first suspension, because the close-then-open routine polls this flag
    // to learn when the wipe has ended.
    _animationRunning = true;
    float time = 0.0f;
    SetScale(startScale);
    while (time <= duration) {
        // A duration of 0 still enters the loop once, and the test avoids dividing by zero by
        // using 1. Otherwise 0.25 s into a 0.5 s wipe gives the curve 0.5. The clamp cuts off
        // curves that overshoot, so the scale stays between its two ends.
        const float blend =
            engine::math::Clamp01(engine::Easing::Factor(curve, duration > 0 ? time / duration : 1));
        SetScale(engine::math::LerpUnclamped(startScale, endScale, blend));
        time += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // The last pass of the loop usually falls short of the full duration, so the exact end scale
    // is set here. It is held for one frame before the flag drops.
    SetScale(endScale);
    co_await engine::NextFrame{};
    _animationRunning = false;
}

void UI_LevelTransition::PlayOpenTransition() {
    StartRoutine(StartTransition(closedScale, openScale, openDuration, openAnimationCurve));
}

void UI_LevelTransition::PlayCloseTransition() {
    StartRoutine(StartTransition(openScale, closedScale, closeDuration, closeAnimationCurve));
}

void UI_LevelTransition::PlayCloseThenOpenCurrentLevelTransition(
    std::shared_ptr<LevelGroupType> levelGroupType) {
    if (!levelGroupType) return;
    // The current level counts from 0: in a group of 10, level 9 is still played, while 10 means
    // all are done. In that case the level select event is raised at once, without a wipe.
    if (levelGroupType->GetCurrentLevel() < levelGroupType->GetLevelCount()) {
        StartRoutine(DoPlayCloseThenOpenLevelTransition(levelGroupType, goToCurrentLevelEvent));
    } else if (overrideCurrentLevelToGoToLevelSelect) {
        overrideCurrentLevelToGoToLevelSelect->Raise(levelGroupType);
    }
}

void UI_LevelTransition::PlayCloseThenOpenSelectedLevelTransition(
    std::shared_ptr<LevelGroupType> levelGroupType) {
    StartRoutine(DoPlayCloseThenOpenLevelTransition(std::move(levelGroupType), goToSelectedLevelEvent));
}

void UI_LevelTransition::PlayCloseThenOpenToMainTransition() {
    // With no event nothing is raised while closed, and the missing group selects
    // openToMainDuration for the opening.
    StartRoutine(DoPlayCloseThenOpenLevelTransition(nullptr, nullptr));
}

engine::Routine UI_LevelTransition::DoPlayCloseThenOpenLevelTransition(
    std::shared_ptr<LevelGroupType> levelGroupType, std::shared_ptr<LevelGroupTypeEvent> gotoLevelEvent) {
    if (blockingImage) blockingImage->SetActive(true);
    _changePending = true;
    // The loop below needs _animationRunning to be true already when StartRoutine returns;
    // otherwise it would fall through and raise the event before the screen has closed.
    StartRoutine(StartTransition(openScale, closedScale, closeDuration, closeAnimationCurve));
    while (_animationRunning) co_await engine::NextFrame{};
    // The delay is split around the event: with 0.4 s, the change is raised 0.2 s after closing
    // and the opening begins 0.2 s later. This keeps the swap hidden on both sides.
    co_await engine::WaitForSeconds(fullyClosedDelay * 0.5f);
    // Covers the time from the request to the moment just before the event, so handlers of the
    // event already see the change as no longer pending.
    _changePending = false;
    if (gotoLevelEvent) gotoLevelEvent->Raise(levelGroupType);
    co_await engine::WaitForSeconds(fullyClosedDelay * 0.5f);
    // Lifted before the opening wipe begins, so the blocking object is not active during it.
    if (blockingImage) blockingImage->SetActive(false);
    // Reduced motion opens faster; the close stays, since the loads are timed to it.
    const float opening =
        (levelGroupType ? openDuration : openToMainDuration) * PlayerOptions::WipeTimeScale();
    // Not awaited: this routine ends here while the opening runs on by itself. A time scale of 0.5
    // would turn an opening of 0.6 s into 0.3 s.
    StartRoutine(StartTransition(closedScale, openScale, opening, openAnimationCurve));
}

KESTRUNE_REGISTER_TYPE(UI_LevelTransition, engine::Behaviour) {
    type.Field("closedScale", &UI_LevelTransition::closedScale)
        .Field("openScale", &UI_LevelTransition::openScale)
        .Field("openDuration", &UI_LevelTransition::openDuration)
        .Field("openToMainDuration", &UI_LevelTransition::openToMainDuration)
        .Field("closeDuration", &UI_LevelTransition::closeDuration)
        .Field("fullyClosedDelay", &UI_LevelTransition::fullyClosedDelay)
        .Field("scaleRectTransform", &UI_LevelTransition::scaleRectTransform)
        .Field("openAnimationCurve", &UI_LevelTransition::openAnimationCurve)
        .Field("closeAnimationCurve", &UI_LevelTransition::closeAnimationCurve)
        .Field("goToCurrentLevelEvent", &UI_LevelTransition::goToCurrentLevelEvent)
        .Field("goToSelectedLevelEvent", &UI_LevelTransition::goToSelectedLevelEvent)
        .Field("overrideCurrentLevelToGoToLevelSelect",
               &UI_LevelTransition::overrideCurrentLevelToGoToLevelSelect)
        .Field("blockingImage", &UI_LevelTransition::blockingImage)
        .Method("PlayOpenTransition", &UI_LevelTransition::PlayOpenTransition)
        .Method("PlayCloseTransition", &UI_LevelTransition::PlayCloseTransition)
        .Method("PlayCloseThenOpenCurrentLevelTransition",
                &UI_LevelTransition::PlayCloseThenOpenCurrentLevelTransition)
        .Method("PlayCloseThenOpenSelectedLevelTransition",
                &UI_LevelTransition::PlayCloseThenOpenSelectedLevelTransition)
        .Method("PlayCloseThenOpenToMainTransition", &UI_LevelTransition::PlayCloseThenOpenToMainTransition);
}

}  // namespace Kestrune
