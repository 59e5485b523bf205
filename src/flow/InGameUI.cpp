/*
 * Drives the screens shown around a level: intro, play, win, lose and the special-weapon popup.
 * Each phase first resets every canvas through DisableAllCanvases and then switches on the ones it
 * needs, so phases do not have to know what the one before left open. Timed sequences run as
 * routines on this component, and every way out of a level calls StopEverything first, so that
 * none of them fires into the next level. _specialWeapon links the popup's offer to its
 * confirmation, and _failReported keeps one attempt from being reported as failed twice.
 */
#include "flow/InGameUI.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupType.h"
#include "flow/UI_HintControl.h"
#include "flow/UI_WinSubCanvas.h"
#include "foundation/VoidEvent.h"
#include "gameplay/LevelPlayState.h"
#include "level/SpecialWeaponType.h"
#include "level/TokenPurchase.h"
#include "level/UI_AirstrikeSubCanvas.h"
#include "level/UI_SniperSubCanvas.h"
#include "level/UI_SpecialWeaponSubCanvas.h"
#include "menus/LocalizedFormat.h"
#include "menus/UI_Effects.h"
#include "menus/UI_NewLevelsPopup.h"
#include "services/AskForReview.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

namespace {
// Tolerates an unassigned canvas, so a screen set up without some of its parts still works.
void SetCanvas(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (canvas) canvas->SetEnabled(enabled);
}
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// Nothing of the level interface shows until StartNewLevel switches it on.
void InGameUI::Awake() {
    DisableAllCanvases(false);
}

// The common reset before a phase. The argument decides only whether the enclosing main canvas
// stays on; callers enable their own canvases afterwards, since whatever was enabled before this
// call is switched off here.
void InGameUI::DisableAllCanvases(bool enableMainCanvas) {
    SetCanvas(mainInGameCanvas, enableMainCanvas);
    SetCanvas(winCanvas, false);
    SetCanvas(loseCanvas, false);
    SetCanvas(introCanvas, false);
    SetCanvas(ingameCanvas, false);
    // Modes are cleared only while active, so an ordinary reset does not run their clean-up.
    if (sniperSubCanvas && sniperSubCanvas->IsActive()) sniperSubCanvas->ClearSniperMode(true);
    if (airstrikeSubCanvas && airstrikeSubCanvas->IsActive()) airstrikeSubCanvas->ClearAirstrikeMode(true);
    if (specialWeaponsCanvas) SetCanvas(specialWeaponsCanvas->canvas, false);
    // The new-levels popup belongs to the win it announced.
    if (newLevelsAvailableSubCanvas) SetCanvas(newLevelsAvailableSubCanvas->canvas, false);
    if (hideTripleUI) hideTripleUI->Raise();
}

// Brings the interface back to its opening state whatever the last level ended in. The old
// routines are stopped before the new ones start; in the other order StopEverything would cancel
// the intro as well.
void InGameUI::StartNewLevel(bool useFade) {
    // A level replacing one whose sequences still run: they belong to the old level.
    StopEverything();
    // A new attempt begins, so its failure may be reported again.
    _failReported = false;
    DisableAllCanvases(true);
    if (hideCurrencyBar) hideCurrencyBar->Raise();
    SetCanvas(introCanvas, true);
    SetCanvas(ingameCanvas, true);
    // An airstrike leaves the controls it hid hidden for the rest of its level.
    if (airstrikeSubCanvas) {
        for (const auto& control : airstrikeSubCanvas->hideWhileActive) SetActive(control.Get(), true);
    }
    // Undoes HideSpecialControls, which the win and lose sequences call; the bullet grid below is
    // hidden by the win sequence.
    if (skipButton) SetActive(skipButton->gameObject(), true);
    if (sniperButton) SetActive(sniperButton->gameObject(), true);
    if (hintControl) SetActive(hintControl->gameObject(), true);
    SetActive(bulletGrid.Get(), true);
    // The new text is set only at the end of the frame; emptying it now keeps the last level's
    // number from showing until then.
    if (introLevelText) introLevelText->text.clear();
    StartRoutine(DelayedStartNewLevel());
    if (transitionFadeImage) transitionFadeImage->SetEnabled(useFade);
    // The intro holds for introDelay, then fades from opaque to transparent over
    // introFadeDuration, and the callback switches its canvas off so that an invisible canvas does
    // not stay enabled.
    StartRoutine(UI_Effects::FadeCanvas(intoCanvasGroup, introDelay, 1.0f, 0.0f, introFadeDuration,
                                        [this] { IntroFinished(); }));
}

void InGameUI::LeaveLevel() {
    DisableAllCanvases(false);
    if (showCurrencyBar) showCurrencyBar->Raise();
}

void InGameUI::IntroFinished() {
    SetCanvas(introCanvas, false);
}

// Holds the steps that depend on the new level's identity, which is not yet recorded when
// StartNewLevel runs: the intro text, the analytics event and the choice of sounds.
engine::Routine InGameUI::DelayedStartNewLevel() {
    // By the frame's end the game manager has stored the new level's number.
    co_await engine::EndOfFrame{};
    if (introLevelText) {
        // A map played from its file outside the catalogue has no number: its name stands in.
        const int number = GameManager::CurrentLevelNumber();
        introLevelText->text = number > 0 ? LocalizedFormat(LEVEL_INTRO_KEY, std::to_string(number))
                                          : GameManager::CurrentLevelName();
    }
    GameAnalyticsEventManager::LevelStart(GameManager::CurrentAnalyticsLevelName());
    const LevelPlayState* state = LevelPlayState::Instance();
    const LevelGroupType* group = state ? state->CurrentLevelGroupType() : nullptr;
    // Without a play state or a group the level starts silently too, just as in the silent group.
    if (group && group->groupName != SILENT_GROUP_NAME) {
        PlaySound(startLevelSound);
        // The id is kept so that a result can end the growls alone, while other routines go on.
        _zombieGrowlRoutine = StartRoutine(ZombieGrowlSounds());
    }
}

engine::Routine InGameUI::ZombieGrowlSounds() {
    // This wait plays nothing itself: the first growl comes after it plus one ordinary interval,
    // so no sooner than FIRST_GROWL_MIN + GROWL_MIN seconds.
    co_await engine::WaitForSeconds(engine::Random::Range(FIRST_GROWL_MIN, FIRST_GROWL_MAX));
    // Has no exit of its own; StopGrowls or StopEverything ends it.
    while (true) {
        co_await engine::WaitForSeconds(engine::Random::Range(GROWL_MIN, GROWL_MAX));
        PlaySound(zombieGrowls);
    }
}

void InGameUI::PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound) {
    if (sound && audioSource) sound->Play(audioSource.Get());
}

// An id of 0 means no growls are running, so calling this twice, or in a silent level, does
// nothing.
void InGameUI::StopGrowls() {
    if (_zombieGrowlRoutine != 0) StopRoutine(_zombieGrowlRoutine);
    _zombieGrowlRoutine = 0;
}

// Required before any change of level or return to the menus, so that a pending win, lose or intro
// step cannot act on what comes next.
void InGameUI::StopEverything() {
    if (winSubCanvas) {
        // The win screen runs its own routines, which StopAllRoutines on this component does not
        // reach.
        winSubCanvas->StopAllRoutines();
        winSubCanvas->ClearUICoins();
    }
    StopAllRoutines();
    // The ids are reset because their routines have just ended; a leftover one would later be
    // passed to StopRoutine.
    _zombieGrowlRoutine = 0;
    _loseRoutine = 0;
}

// Called as soon as a result is known, before its delay, so that no weapon or hint can be started
// while the result screen is still pending.
void InGameUI::HideSpecialControls() {
    if (skipButton) SetActive(skipButton->gameObject(), false);
    if (sniperButton) SetActive(sniperButton->gameObject(), false);
    if (hintControl) SetActive(hintControl->gameObject(), false);
    // A result ends any purchase still waiting for its confirmation.
    if (specialWeaponsCanvas) SetCanvas(specialWeaponsCanvas->canvas, false);
}

void InGameUI::VerifySniper() {
    Offer(SNIPER, sniperInfo);
}

void InGameUI::VerifyAirstike() {
    Offer(AIRSTRIKE, airstrikeInfo);
}

void InGameUI::VerifyHint() {
    Offer(HINT, hintInfo);
}

// Opens the confirmation popup and charges nothing. The type is remembered here because
// UseSpecialWeapon, the popup's confirmation, receives no argument; the currency bar is shown so
// the player can compare the balance with the price.
void InGameUI::Offer(SPECIAL_TYPE type, const std::shared_ptr<SpecialWeaponType>& info) {
    if (!info || !specialWeaponsCanvas) return;
    _specialWeapon = type;
    specialWeaponsCanvas->SetSpecialWeaponPopup(info->VerifyUse(), info->tokenPrice);
    SetCanvas(specialWeaponsCanvas->canvas, true);
    if (showCurrencyBar) showCurrencyBar->Raise();
}

// Confirms the last offer. Each type pays at a different moment: the airstrike here, the sniper
// when a target is picked, and the hint's price is handed to its control.
void InGameUI::UseSpecialWeapon() {
    // Anything other than the sniper or the airstrike falls through to the hint's data.
    const std::shared_ptr<SpecialWeaponType>& info = _specialWeapon == SNIPER      ? sniperInfo
                                                     : _specialWeapon == AIRSTRIKE ? airstrikeInfo
                                                                                   : hintInfo;
    if (!info) return;
    // Checked before the popup closes, so a player short of tokens keeps the offer on screen.
    if (!TokenPurchase::CanAfford(info->tokenPrice)) {
        if (notEnoughTokensEvent) notEnoughTokensEvent->Raise();
        return;
    }
    CloseSpecialWeaponPopup();
    switch (_specialWeapon) {
        case SNIPER:
            // Charged when a target is picked, not here.
            if (sniperSubCanvas) sniperSubCanvas->ActivateSniperMode(info->tokenPrice);
            break;
        case AIRSTRIKE:
            if (airstrikeSubCanvas) airstrikeSubCanvas->ActivateAirstrikeMode();
            LevelPlayState::SkipUsed();
            // Charged on activation: from here on the airstrike is paid for, even if
            // ClearSpecialWeapons ends the mode.
            TokenPurchase::Charge(info->tokenPrice, "AirStrike", "AirStrike");
            break;
        case HINT:
            if (hintControl) hintControl->BuyHint(info->tokenPrice);
            break;
    }
}

void InGameUI::CloseSpecialWeaponPopup() {
    if (specialWeaponsCanvas) SetCanvas(specialWeaponsCanvas->canvas, false);
    if (hideCurrencyBar) hideCurrencyBar->Raise();
}

// Ends the mode chosen last. The flag restores the controls the mode had hidden: an airstrike
// passes false and leaves them to the next StartNewLevel, a sniper passes true.
void InGameUI::ClearSpecialWeapons() {
    if (_specialWeapon == AIRSTRIKE) {
        if (airstrikeSubCanvas) airstrikeSubCanvas->ClearAirstrikeMode(false);
    } else if (sniperSubCanvas) {
        // A sniper given up leaves the level as it was, its controls included.
        sniperSubCanvas->ClearSniperMode(true);
    }
}

void InGameUI::NextLevelButton() {
    StopEverything();
    GameManager::LoadNextLevel();
}

// Restarting counts as a failed attempt. After a loss DoLevelLose has already reported it, so a
// replay from the lose screen adds nothing; a replay in mid-level or after a win reports one
// failure.
void InGameUI::ReplayLevelButton() {
    StopEverything();
    // A replay gives up the attempt, won or not; from the lose screen that
    // failure was already reported, and one attempt fails once.
    if (!_failReported) GameAnalyticsEventManager::FailLevel(GameManager::CurrentAnalyticsLevelName());
    // Stays set until StartNewLevel clears it, so a second press before then reports nothing more.
    _failReported = true;
    GameManager::ReloadCurrentLevel();
}

void InGameUI::TransitionToMainMenu() {
    StartRoutine(DoTransitionToMainMenu());
}

// Raises the event first and leaves the level only after the delay, which gives listeners time to
// play their transition.
engine::Routine InGameUI::DoTransitionToMainMenu() {
    if (transitionToMainEvent) transitionToMainEvent->Raise();
    co_await engine::WaitForSeconds(_transitionToMainDelay);
    // Must remain the last step: LoadMainMenu stops all routines of this component, this one
    // included.
    LoadMainMenu();
}

void InGameUI::LoadMainMenu() {
    StopEverything();
    GameManager::LoadMainMenu();
}

// Unlike LoadMainMenu, this ignores a level select the level was started from and goes to the
// front of the main menu.
void InGameUI::LoadMainMenuNewLevels() {
    StopEverything();
    GameManager::LoadMainMenuDirectToFront();
}

void InGameUI::LevelWin() {
    // A loss noticed one frame before the win: the win is what happened.
    if (_loseRoutine != 0) StopRoutine(_loseRoutine);
    _loseRoutine = 0;
    StartRoutine(DoLevelWin());
}

void InGameUI::LevelLose() {
    // The id is kept so that LevelWin can still cancel the loss during its delay.
    _loseRoutine = StartRoutine(DoLevelLose());
}

// Silences the level and hides its controls at once, then shows the win screen after the delay.
// The reset comes before anything is enabled, since DisableAllCanvases would also close the win
// canvas and the new-levels popup.
engine::Routine InGameUI::DoLevelWin() {
    StopGrowls();
    HideSpecialControls();
    co_await engine::WaitForSeconds(LEVEL_WIN_DELAY_TIME);
    PlaySound(winSound);
    DisableAllCanvases(true);
    SetCanvas(ingameCanvas, true);
    if (gameEventDelayedLevelWin) gameEventDelayedLevelWin->Raise();
    SetActive(bulletGrid.Get(), false);
    SetCanvas(winCanvas, true);
    if (winSubCanvas) winSubCanvas->UpdateSubCanvas();
    // The popup appears only if the next placement is the new-levels one; any other type is left
    // alone here.
    if (const LevelCompletePlacement* placement = LevelCompletePlacement::instance()) {
        const LevelCompletePlacementType next = placement->GetNextPlacementType();
        if (next.PlacementType == LevelCompletePlacementType::NEW_LEVELS_AVAILABLE &&
            newLevelsAvailableSubCanvas) {
            newLevelsAvailableSubCanvas->ShowPopup(next.LevelGroupType, next.BannerImage);
        }
    }
    // The review check runs first, so it is made on every win, even when no prefab is assigned.
    if (AskForReview::CheckAskForReview() && askForRatingPrefab) engine::Instantiate(*askForRatingPrefab);
}

// Mirrors the win sequence, but reports the failure only after the delay: a loss that a win
// overtakes in time is cancelled and never reaches analytics.
engine::Routine InGameUI::DoLevelLose() {
    StopGrowls();
    HideSpecialControls();
    co_await engine::WaitForSeconds(LEVEL_LOSE_DELAY_TIME);
    // Past the delay the loss is final; with the id cleared, a later LevelWin no longer tries to
    // stop this routine.
    _loseRoutine = 0;
    PlaySound(loseSound);
    DisableAllCanvases(true);
    SetCanvas(ingameCanvas, true);
    SetCanvas(loseCanvas, true);
    GameAnalyticsEventManager::FailLevel(GameManager::CurrentAnalyticsLevelName());
    // Tells ReplayLevelButton that this attempt's failure has already been reported.
    _failReported = true;
}

// Members are registered under strings of their own, private ones such as _transitionToMainDelay
// included; a lookup by name depends on the string, not on the C++ name.
KESTRUNE_REGISTER_TYPE(InGameUI, engine::Behaviour) {
    type.Field("mainInGameCanvas", &InGameUI::mainInGameCanvas)
        .Field("winCanvas", &InGameUI::winCanvas)
        .Field("loseCanvas", &InGameUI::loseCanvas)
        .Field("introCanvas", &InGameUI::introCanvas)
        .Field("ingameCanvas", &InGameUI::ingameCanvas)
        .Field("skipButton", &InGameUI::skipButton)
        .Field("sniperButton", &InGameUI::sniperButton)
        .Field("intoCanvasGroup", &InGameUI::intoCanvasGroup)
        .Field("bulletGrid", &InGameUI::bulletGrid)
        .Field("gameEventDelayedLevelWin", &InGameUI::gameEventDelayedLevelWin)
        .Field("transitionToMainEvent", &InGameUI::transitionToMainEvent)
        .Field("notEnoughTokensEvent", &InGameUI::notEnoughTokensEvent)
        .Field("introLevelText", &InGameUI::introLevelText)
        .Field("winSubCanvas", &InGameUI::winSubCanvas)
        .Field("specialWeaponsCanvas", &InGameUI::specialWeaponsCanvas)
        .Field("sniperSubCanvas", &InGameUI::sniperSubCanvas)
        .Field("airstrikeSubCanvas", &InGameUI::airstrikeSubCanvas)
        .Field("newLevelsAvailableSubCanvas", &InGameUI::newLevelsAvailableSubCanvas)
        .Field("airstrikeInfo", &InGameUI::airstrikeInfo)
        .Field("sniperInfo", &InGameUI::sniperInfo)
        .Field("hintInfo", &InGameUI::hintInfo)
        .Field("hintControl", &InGameUI::hintControl)
        .Field("askForRatingPrefab", &InGameUI::askForRatingPrefab)
        .Field("showCurrencyBar", &InGameUI::showCurrencyBar)
        .Field("hideCurrencyBar", &InGameUI::hideCurrencyBar)
        .Field("hideTripleUI", &InGameUI::hideTripleUI)
        .Field("audioSource", &InGameUI::audioSource)
        .Field("loseSound", &InGameUI::loseSound)
        .Field("winSound", &InGameUI::winSound)
        .Field("startLevelSound", &InGameUI::startLevelSound)
        .Field("zombieGrowls", &InGameUI::zombieGrowls)
        .Field("introDelay", &InGameUI::introDelay)
        .Field("introFadeDuration", &InGameUI::introFadeDuration)
        .Field("_transitionToMainDelay", &InGameUI::_transitionToMainDelay)
        .Field("transitionFadeImage", &InGameUI::transitionFadeImage)
        .Method("StartNewLevelWithFade", &InGameUI::StartNewLevelWithFade)
        .Method("StartNewLevelNoFade", &InGameUI::StartNewLevelNoFade)
        .Method("IntroFinished", &InGameUI::IntroFinished)
        .Method("LeaveLevel", &InGameUI::LeaveLevel)
        .Method("NextLevelButton", &InGameUI::NextLevelButton)
        .Method("ReplayLevelButton", &InGameUI::ReplayLevelButton)
        .Method("TransitionToMainMenu", &InGameUI::TransitionToMainMenu)
        .Method("LoadMainMenu", &InGameUI::LoadMainMenu)
        .Method("LoadMainMenuNewLevels", &InGameUI::LoadMainMenuNewLevels)
        .Method("LevelWin", &InGameUI::LevelWin)
        .Method("LevelLose", &InGameUI::LevelLose)
        .Method("VerifySniper", &InGameUI::VerifySniper)
        .Method("VerifyAirstike", &InGameUI::VerifyAirstike)
        .Method("VerifyHint", &InGameUI::VerifyHint)
        .Method("UseSpecialWeapon", &InGameUI::UseSpecialWeapon)
        .Method("CloseSpecialWeaponPopup", &InGameUI::CloseSpecialWeaponPopup)
        .Method("ClearSpecialWeapons", &InGameUI::ClearSpecialWeapons);
}

}  // namespace Kestrune
