/*
 * Runs the start screen: the play control leads to a background load of the game scene, and three
 * link handlers open web pages. LoadGame starts the DoLoadGame routine, which keeps the pending
 * operation in _load and copies its progress to the bar once a frame. A non-null _load is what
 * marks a load as under way, both for the guard in LoadGame and for IsLoading. ShowLoading
 * switches between the two looks of the screen.
 */
#include "flow/StartGame.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "flow/GameManager.h"
#include "flow/WebPageSettings.h"
#include "progression/GameSettings.h"
#include "services/GameAnalyticsEventManager.h"

namespace Kestrune {

void StartGame::Start() {
    GameSettings::Init();
    engine::Screen::KeepAwake();
    ShowLoading(false);
}

void StartGame::LoadGame() {
    if (_load) return;  // the first tap already started the load
    GameAnalyticsEventManager::FirstInteraction("Play");
    StartRoutine(DoLoadGame());
}

engine::Routine StartGame::DoLoadGame() {
    _load = engine::World::Current()->scenes().LoadSceneAsync(GameManager::GAME_SCENE);
    ShowLoading(true);
    // After a successful load _load stays set, so LoadGame keeps refusing further taps while this
    // screen is still there.
    while (!_load->isDone) {
        if (progressFill) progressFill->fillAmount = _load->progress;
        co_await engine::NextFrame{};
    }
    if (!_load->succeeded) {
        // This screen is still up: let the player try again.
        engine::Log::Error(std::string("The scene '") + GameManager::GAME_SCENE + "' could not be loaded");
        // Clearing the operation lifts the guard in LoadGame; without it the restored play control
        // would do nothing.
        _load.reset();
        ShowLoading(false);
    }
}

void StartGame::ShowLoading(bool loading) {
    if (loadingPanel) loadingPanel->SetActive(loading);
    if (playControl) playControl->SetActive(!loading);
    // The bar is emptied on both switches, so a retry does not begin with the fill of the failed
    // attempt.
    if (progressFill) progressFill->fillAmount = 0.0f;
}

namespace {

// The pointer to member names which address to read, so it is only followed once the settings are
// known to exist.
void OpenPage(const std::shared_ptr<WebPageSettings>& pages, std::string WebPageSettings::*address,
              const char* what) {
    if (!pages) {
        engine::Log::Error(std::string("StartGame: no web page settings for the ") + what + " link");
        return;
    }
    engine::UrlOpener::Open(pages.get()->*address);
}

}  // namespace

void StartGame::OpenPrivacyPolicy() {
    GameAnalyticsEventManager::FirstInteraction("PrivacyPolicy");
    OpenPage(webPages, &WebPageSettings::privacyPolicyUrl, "privacy policy");
}

void StartGame::OpenTOS() {
    GameAnalyticsEventManager::FirstInteraction("TOS");
    OpenPage(webPages, &WebPageSettings::termsOfServiceUrl, "terms of service");
}

void StartGame::OpenHowToLimitAdTracking() {
    GameAnalyticsEventManager::FirstInteraction("LimitAdTracking");
    OpenPage(webPages, &WebPageSettings::limitAdTrackingUrl, "ad tracking");
}

KESTRUNE_REGISTER_TYPE(StartGame, engine::Behaviour) {
    type.Field("webPages", &StartGame::webPages)
        .Field("progressFill", &StartGame::progressFill)
        .Field("loadingPanel", &StartGame::loadingPanel)
        .Field("playControl", &StartGame::playControl)
        .Method("LoadGame", &StartGame::LoadGame)
        .Method("OpenPrivacyPolicy", &StartGame::OpenPrivacyPolicy)
        .Method("OpenTOS", &StartGame::OpenTOS)
        .Method("OpenHowToLimitAdTracking", &StartGame::OpenHowToLimitAdTracking);
}

}  // namespace Kestrune
