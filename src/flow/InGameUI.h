#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

class SimpleAudioEvent;
class SpecialWeaponType;
class UI_AirstrikeSubCanvas;
class UI_HintControl;
class UI_NewLevelsPopup;
class UI_SniperSubCanvas;
class UI_SpecialWeaponSubCanvas;
class UI_WinSubCanvas;

// The in-level screen: the level intro with its fade, the controls around the
// level (shots indicator, replay, home, skip and sniper), the win and lose
// screens two seconds after the result, and the zombies' growls. The screen's
// template wires the game events to the public operations and the controls to
// the button operations, which lead to the game manager.
//
// Per level: hidden -> intro (fading after `introDelay`) -> playing -> result
// (skip and sniper hidden at once) -> win or lose screen -> next, replay or
// home. The special weapons and the hint are offered in one confirmation
// popup with their token price; confirming without enough tokens raises
// notEnoughTokensEvent and leaves the popup open. Every way out of a finished level stops the routines of
// this screen and of the win screen first, so no count-up or growl outlives its level.
class InGameUI : public engine::Behaviour {
public:
    // HINT: the next shot of the level's stored solution, bought like the weapons.
    enum SPECIAL_TYPE { SNIPER = 0, AIRSTRIKE = 1, HINT = 2 };

    static constexpr float LEVEL_WIN_DELAY_TIME = 2.0f;   // seconds from the win to the win screen
    static constexpr float LEVEL_LOSE_DELAY_TIME = 2.0f;  // seconds from the loss to the lose screen
    static constexpr const char* LEVEL_INTRO_KEY = "UI_LEVEL_INTRO";
    static constexpr const char* SILENT_GROUP_NAME = "Balloon";  // starts without sound, never growls
    static constexpr float FIRST_GROWL_MIN = 2.0f, FIRST_GROWL_MAX = 5.0f;  // seconds, before the loop
    static constexpr float GROWL_MIN = 5.0f, GROWL_MAX = 10.0f;             // seconds between growls

    InGameUI() : engine::Behaviour(false) {}

    engine::Ref<engine::Canvas> mainInGameCanvas;
    engine::Ref<engine::Canvas> winCanvas;
    engine::Ref<engine::Canvas> loseCanvas;
    engine::Ref<engine::Canvas> introCanvas;
    engine::Ref<engine::Canvas> ingameCanvas;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<engine::Button> sniperButton;
    engine::Ref<engine::CanvasGroup> intoCanvasGroup;
    engine::Ref<engine::GameObject> bulletGrid;
    std::shared_ptr<TamberHelper::Events::VoidEvent> gameEventDelayedLevelWin;
    std::shared_ptr<TamberHelper::Events::VoidEvent> transitionToMainEvent;
    std::shared_ptr<TamberHelper::Events::VoidEvent> notEnoughTokensEvent;
    engine::Ref<engine::Text> introLevelText;
    engine::Ref<UI_WinSubCanvas> winSubCanvas;
    engine::Ref<UI_SpecialWeaponSubCanvas> specialWeaponsCanvas;
    engine::Ref<UI_SniperSubCanvas> sniperSubCanvas;
    engine::Ref<UI_AirstrikeSubCanvas> airstrikeSubCanvas;
    engine::Ref<UI_NewLevelsPopup> newLevelsAvailableSubCanvas;
    std::shared_ptr<SpecialWeaponType> airstrikeInfo;
    std::shared_ptr<SpecialWeaponType> sniperInfo;
    std::shared_ptr<SpecialWeaponType> hintInfo;
    engine::Ref<UI_HintControl> hintControl;
    // The currency bar draws over the top of the HUD: hidden while a level
    // plays unless something raises showCurrencyBar on purpose (a price to
    // confirm), shown again when the level is left for the menus.
    std::shared_ptr<TamberHelper::Events::VoidEvent> showCurrencyBar;
    std::shared_ptr<TamberHelper::Events::VoidEvent> hideCurrencyBar;
    std::shared_ptr<TamberHelper::Events::VoidEvent> hideTripleUI;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> loseSound;
    std::shared_ptr<SimpleAudioEvent> winSound;
    std::shared_ptr<SimpleAudioEvent> startLevelSound;
    std::shared_ptr<SimpleAudioEvent> zombieGrowls;
    float introDelay = 1.5f;                         // seconds the intro stays fully visible
    float introFadeDuration = 0.25f;                 // seconds of its fade-out
    float _transitionToMainDelay = 0.6f;             // seconds from the home request to the return
    engine::Ref<engine::Image> transitionFadeImage;  // shown only for levels loaded with the fade

    void DisableAllCanvases(bool enableMainCanvas);
    void StartNewLevelWithFade() { StartNewLevel(true); }
    void StartNewLevelNoFade() { StartNewLevel(false); }
    void IntroFinished();
    void LeaveLevel();
    void NextLevelButton();
    void ReplayLevelButton();
    void TransitionToMainMenu();
    void LoadMainMenu();
    void LoadMainMenuNewLevels();
    void LevelWin();
    void LevelLose();
    // The sniper and skip controls: offer the weapon in the popup.
    void VerifySniper();
    void VerifyAirstike();
    // The hint control, for a hint not bought yet.
    void VerifyHint();
    // The popup's confirm: pay for and start what was offered.
    void UseSpecialWeapon();
    // The popup's cancel: closed, nothing bought.
    void CloseSpecialWeaponPopup();
    // The overlays' cancel: leaves the mode of the weapon last offered.
    void ClearSpecialWeapons();

    SPECIAL_TYPE OfferedSpecialWeapon() const { return _specialWeapon; }
    bool GrowlsRunning() const { return _zombieGrowlRoutine != 0; }

    void Awake() override;

private:
    void StartNewLevel(bool useFade);
    void StopEverything();
    void PlaySound(const std::shared_ptr<SimpleAudioEvent>& sound);
    void StopGrowls();
    void HideSpecialControls();
    void Offer(SPECIAL_TYPE type, const std::shared_ptr<SpecialWeaponType>& info);
    engine::Routine DelayedStartNewLevel();
    engine::Routine ZombieGrowlSounds();
    engine::Routine DoLevelWin();
    engine::Routine DoLevelLose();
    engine::Routine DoTransitionToMainMenu();

    SPECIAL_TYPE _specialWeapon = SNIPER;  // the purchase last offered for confirmation
    engine::RoutineId _zombieGrowlRoutine = 0;
    engine::RoutineId _loseRoutine = 0;  // a pending lose sequence; a win cancels it
    bool _failReported = false;          // this attempt's level_fail has gone out
};

}  // namespace Kestrune
