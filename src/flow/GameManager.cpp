/*
 * Runs the game from start-up through a chain of levels and back to the menus. One live instance
 * holds the screens, events and settings, while the loaded level and its identity are static, so
 * the static operations work on shared state and look the instance up when they need it. Each way
 * into a level ends in LoadLevel, which takes the old level down before it builds the new one; a
 * step past the last level, or one that cannot be resolved, ends in LoadMainMenu. Assets of a
 * level that was left are released from Update, once its objects are really gone.
 */
#include "flow/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"
#include "flow/LevelOrder.h"
#include "flow/LevelSubGroupData.h"
#include "foundation/IntVariable.h"
#include "foundation/ObjectPoolSettings.h"
#include "foundation/VoidEvent.h"
#include "level/LevelManager.h"
#include "menus/DailyRewardData.h"
#include "menus/UIVisibleCanvasUpdateRuntimeSet.h"
#include "menus/UI_DailyRewardCanvas.h"
#include "menus/UpdateVisibleCanvasItems.h"
#include "progression/GameSettings.h"
#include "services/AchievementManager.h"

namespace Kestrune {

// Without a group the name starts at the underscore, as in "_12".
std::string GameManager::CurrentAnalyticsLevelName() {
    return (_currentLevelGroup ? _currentLevelGroup->groupName : std::string()) + "_" +
           std::to_string(_currentLevelNumber);
}

// Reports 0 stars when no manager runs or it has no group manager, so callers need no check of
// their own.
int GameManager::GameStarLevelForAnalytics() {
    GameManager* manager = Instance();
    return manager && manager->levelGroupManager ? manager->levelGroupManager->GetTotalStarCount() : 0;
}

std::shared_ptr<::ObjectPoolSettings> GameManager::GetObjectPoolSettings() {
    GameManager* manager = Instance();
    return manager ? manager->objectPoolSettings : nullptr;
}

// The parameters are taken by value on purpose: ReloadCurrentLevel passes the static fields
// themselves through LoadLevel, and the copies are complete before any of those fields is
// overwritten.
void GameManager::SetCurrentLevel(std::shared_ptr<LevelGroupType> group, std::string levelName,
                                  int levelNumber, std::shared_ptr<LevelSubGroupData> subGroup) {
    _currentLevelGroup = std::move(group);
    _currentLevelName = std::move(levelName);
    _currentLevelNumber = levelNumber;
    _levelSubGroupData = std::move(subGroup);
}

// Drops the references without destroying anything: a level still in the scene stays there, but
// LoadedLevel no longer finds it.
void GameManager::ResetStatics() {
    _instance = {};
    _loadedLevel = {};
    _loadToLevelSelect = false;
    SetCurrentLevel(nullptr, {}, 0, nullptr);
}

void GameManager::Awake() {
    if (GameManager* existing = Instance(); existing && existing != this) {
        // A second "Game" scene object: the running game keeps its screens.
        engine::Log::Warning("A second GameManager was created; it removes itself");
        engine::GameObject::Destroy(gameObject());
        return;
    }
    // Claimed in Awake, so that Instance() already answers when Start runs and compares itself
    // with it.
    _instance = engine::Ref<GameManager>(this);
}

// The comparison keeps a duplicate that Awake has marked for destruction from running the start-up
// a second time and creating every screen twice.
void GameManager::Start() {
    if (Instance() == this) StartRoutine(NewGame());
}

// Only the registered manager clears the reference; a duplicate being destroyed must leave the
// running game's instance in place.
void GameManager::OnDestroy() {
    if (Instance() == this) _instance = {};
}

// Start-up in a fixed order: settings first, then the screens, the pools and the reward windows.
// It is a routine because the settings may take several frames to load, and Started() stays false
// until the last step.
engine::Routine GameManager::NewGame() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);

    // Init is called only when the settings are neither present nor on their way, so a load begun
    // elsewhere is not started twice.
    if (!GameSettings::Instance() && !GameSettings::IsLoading()) {
        GameSettings::Init();
        // Neither loaded nor loading right after Init means the load has already failed.
        if (!GameSettings::Instance() && !GameSettings::IsLoading()) {
            // Waiting would hang the start on a file that will not appear.
            engine::Log::Error(std::string("The game settings '") + GameSettings::SETTINGS_RESOURCE +
                               "' could not be loaded; the game starts without them");
        }
        while (!GameSettings::Instance() && GameSettings::IsLoading()) co_await engine::NextFrame{};
    }

    // Screen templates are authored at the origin; a canvas lays itself out over the output.
    for (const auto* screen : {&mainMenuCanvas, &inGameCanvas, &topBarPrefab, &settingsCanvas,
                               &characterCanvas, &levelSelectCanvas, &currencyBarCanvas}) {
        if (*screen) engine::Instantiate(**screen);
    }

    if (objectPoolSettings) objectPoolSettings->WarmUp();

    // The reward windows come after the screens, because they are instantiated on top of a
    // complete menu and, at equal sort order, the later one draws above.
    CheckDailyReward();
    CheckVIPReward();
    _newGameDone = true;
}

// The day is counted before the window is looked for, so a missing template costs the player the
// window but not the count.
void GameManager::CheckDailyReward() {
    if (!dailyRewardData || !dailyRewardData->IsDailyRewardAvailable()) return;
    AchievementManager::IncrementDaysPlayed();
    if (!dailyRewardCanvas) return;
    engine::GameObject* window = engine::Instantiate(*dailyRewardCanvas);
    if (auto* screen = window ? window->GetComponent<UI_DailyRewardCanvas>() : nullptr) {
        screen->UpdateCanvas();
    } else {
        engine::Log::Error("GameManager: the daily-reward window has no UI_DailyRewardCanvas on its root");
    }
}

// Reads the settings, so it must run after they have loaded; without them no window appears.
void GameManager::CheckVIPReward() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings || !settings->VIPRewardAvailable() || !vipRewardCanvas) return;
    if (engine::GameObject* window = engine::Instantiate(*vipRewardCanvas)) {
        // The window's root canvas is switched on explicitly, so the template may be authored with
        // it disabled.
        if (auto* canvas = window->GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
    }
}

// Takes the level out of play at once and is harmless when none is loaded, which lets LoadLevel
// and LoadMainMenu call it without checking.
void GameManager::UnloadCurrentLevel() {
    LevelManager* level = _loadedLevel.Get();
    // Cleared before the clean-up, so code that runs during CleanUpLevel and asks for
    // LoadedLevel() already gets null.
    _loadedLevel = {};
    if (!level) return;
    level->CleanUpLevel();
    // Deactivated now, destroyed at the frame's end: its zombies and coins
    // leave their sets at once, so a level loaded in the same frame counts only its own.
    engine::GameObject* root = level->gameObject();
    root->SetActive(false);
    engine::GameObject::Destroy(root);
}

// The old level goes first, whatever happens next: if the group, the template or its LevelManager
// is missing, the scene is left without a level and the static identity is not updated. On success
// the order is instantiate, announce, record the identity, then initialise.
void GameManager::LoadLevel(const std::shared_ptr<LevelGroupType>& levelGroup, const std::string& levelName,
                            int levelNumber, const std::shared_ptr<LevelSubGroupData>& levelSubGroupData,
                            bool fromLevelSelect, bool useFade) {
    GameManager* manager = Instance();
    // Stored before anything can fail, because LoadMainMenu reads it to decide where leaving
    // leads.
    _loadToLevelSelect = fromLevelSelect;
    UnloadCurrentLevel();
    if (LevelCompletePlacement* placement = LevelCompletePlacement::instance())
        placement->ConsumePlacements();
    if (manager && manager->specialWeapnModeState) manager->specialWeapnModeState->SetCurrentValue(0);

    if (!levelGroup) {
        engine::Log::Error("LoadLevel: no level group given for '" + levelName + "'");
        return;
    }
    // The path is built from both names: group "Balloon" and level "Map12" give
    // "Levels/Balloon/Map12".
    const std::string path = "Levels/" + levelGroup->groupName + "/" + levelName;
    engine::ResourceStore* store = engine::ResourceStore::Current();
    if (store && _currentLevelGroup) {
        const std::string previous = "Levels/" + _currentLevelGroup->groupName + "/" + _currentLevelName;
        // A replay has the same path, so its template stays in the store and the Load below can
        // find it there.
        if (previous != path) store->Release(previous);
    }
    auto levelTemplate = store ? store->Load<engine::Template>(path) : nullptr;
    if (!levelTemplate) {
        engine::Log::Error("Level Not Found! No level template at '" + path + "'");
        return;
    }
    engine::GameObject* levelObject = engine::Instantiate(*levelTemplate);
    LevelManager* level = levelObject ? levelObject->GetComponent<LevelManager>() : nullptr;
    // Set before the event is raised, so a listener can already reach the new level through
    // LoadedLevel().
    _loadedLevel = engine::Ref<LevelManager>(level);

    if (manager) {
        const auto& event = useFade ? manager->goToLevelWithFadeEvent : manager->goToLevelEvent;
        // Raised before SetCurrentLevel: a listener that reads the current number or name directly
        // inside its handler still sees the previous level, and has to wait until later in the
        // frame.
        if (event) event->Raise();
    }
    if (!level) {
        engine::Log::Error("Level Not Found! '" + path + "' has no LevelManager on its root");
        if (levelObject) engine::GameObject::Destroy(levelObject);
        return;
    }

    // Must come before InitLevel, so that code run by the initialisation reads the identity of the
    // new level.
    SetCurrentLevel(levelGroup, levelName, levelNumber, levelSubGroupData);
    level->InitLevel(_levelSubGroupData);
    if (AudioManager* audio = AudioManager::instance()) audio->SetMusicVolume(MUSIC_OFF_DB);

    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    // One entry per group, for instance "LastPlayed:Balloon" with the value 12; it is written only
    // once the level has loaded.
    preferences.SetInt(LAST_PLAYED_KEY_PREFIX + levelGroup->groupName, levelNumber);
}

void GameManager::LoadNextLevel() {
    if (!_currentLevelGroup || _currentLevelGroup->groupName.empty()) {
        engine::Log::Warning("Next Level Not Found.");
        return;
    }
    GameManager* manager = Instance();
    if (!manager) {
        engine::Log::Warning("LoadNextLevel: no GameManager is running");
        return;
    }
    // Stays -1 when the group or the level name is not found, which LoadNextLevelByIndex answers
    // with the main menu.
    int next = -1;
    if (const auto* group = LevelOrder::GetLevelDataGroup(_currentLevelGroup->groupName)) {
        for (size_t i = 0; i < group->levels.size(); ++i) {
            if (group->levels[i] == _currentLevelName) {
                // Names are matched because the list is 0-based and the level number 1-based. With
                // 20 levels, being on levels[4] gives 5, the sixth level; being on levels[19]
                // gives 20, which is out of range and leads to the menu.
                next = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    manager->LoadNextLevelByIndex(_currentLevelGroup->groupName, next, _loadToLevelSelect, true);
}

// The group is stored first because LoadNextLevelByIndex hands _currentLevelGroup on to LoadLevel.
void GameManager::LoadNextLevelFromMainMenu(std::shared_ptr<LevelGroupType> levelGroupType) {
    if (!levelGroupType) return;
    _currentLevelGroup = levelGroupType;
    // Turns the 1-based current level into an index: level 12 becomes 11, and LoadLevel receives
    // 12 again. The false for the level select makes leaving this level lead to the main menu.
    LoadNextLevelByIndex(levelGroupType->groupName, levelGroupType->GetCurrentLevel() - 1, false, false);
}

// The shared check behind moving on and the menu's play control. The index is 0-based, and
// groupName must name the group held in _currentLevelGroup, since the names come from the former
// and the path from the latter.
void GameManager::LoadNextLevelByIndex(const std::string& groupName, int index, bool loadToLevelSelect,
                                       bool useFade) {
    const auto* group = LevelOrder::GetLevelDataGroup(groupName);
    if (!group || index < 0 || index >= static_cast<int>(group->levels.size())) {
        LoadMainMenu();
        return;
    }
    _levelSubGroupData =
        levelGroupManager ? levelGroupManager->FindLevelSubGroupData(groupName, index) : nullptr;
    // "VIP" levels open one by one from their level select, never by moving on.
    if (!_levelSubGroupData || !_levelSubGroupData->levelGroup ||
        _levelSubGroupData->levelGroup->groupName == LevelGroupType::VIP_GROUP_NAME) {
        if (!_levelSubGroupData) {
            engine::Log::Error("Level " + std::to_string(index + 1) + " of '" + groupName +
                               "' lies in no sub-group of the level groups");
        }
        LoadMainMenu();
        return;
    }
    LoadLevel(_currentLevelGroup, group->levels[static_cast<size_t>(index)], index + 1, _levelSubGroupData,
              loadToLevelSelect, useFade);
}

void GameManager::ReloadCurrentLevel() {
    LoadLevel(_currentLevelGroup, _currentLevelName, _currentLevelNumber, _levelSubGroupData,
              _loadToLevelSelect, true);
}

// Unloads the level, announces the target menu, then arranges for the assets to be released in two
// steps: what is already unused now, the rest from Update.
void GameManager::LoadMainMenu() {
    // Taken before UnloadCurrentLevel, which clears _loadedLevel; afterwards there would be no way
    // to tell when the old level's object has gone.
    engine::Ref<engine::GameObject> leaving(_loadedLevel ? _loadedLevel->gameObject() : nullptr);
    UnloadCurrentLevel();
    if (GameManager* manager = Instance()) {
        if (_loadToLevelSelect) {
            // The group is passed along so the level select can open on the one just played; the
            // identity survives the unload.
            if (manager->goToLevelSelectEvent) manager->goToLevelSelectEvent->Raise(_currentLevelGroup);
        } else if (manager->goToMenuEvent) {
            manager->goToMenuEvent->Raise();
        }
    }
    if (engine::ResourceStore* store = engine::ResourceStore::Current()) store->UnloadUnusedAssets();
    // The level's objects go at the end of this frame and hold their sprites,
    // sounds and effects until then: those are released in the next frame.
    if (GameManager* manager = Instance()) {
        manager->_releaseLevelAssets = true;
        manager->_levelLeft = leaving;
    }
    ApplyMenuMusic();
}

// Clears the flag first, because LoadMainMenu chooses its target by it.
void GameManager::LoadMainMenuDirectToFront() {
    _loadToLevelSelect = false;
    LoadMainMenu();
}

// Missing settings count as music off. Levels turn the music down themselves, so this is what
// restores it on the return.
void GameManager::ApplyMenuMusic() {
    AudioManager* audio = AudioManager::instance();
    if (!audio) return;
    GameSettings* settings = GameSettings::Instance();
    audio->SetMusicVolume(settings && settings->musicSetting ? MUSIC_ON_DB : MUSIC_OFF_DB);
}

void GameManager::Update() {
    // _levelLeft reads as null once the object is destroyed, or at once if no level was loaded, so
    // this fires a single time after the level is really gone.
    if (_releaseLevelAssets && !_levelLeft) {
        _releaseLevelAssets = false;
        engine::ResourceStore* store = engine::ResourceStore::Current();
        // If another level has been loaded meanwhile, the release is dropped rather than
        // postponed; the next return to the menus requests it again.
        if (store && !_loadedLevel) store->UnloadUnusedAssets();
    }
    if (visibleCanvasItemsUpdateSet) UpdateVisibleCanvasItems(*visibleCanvasItemsUpdateSet);
}

// Saves on the way into the pause only, since a paused app may be ended without any further call.
void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (GameSettings* settings = GameSettings::Instance()) settings->Save();
}

void GameManager::OnApplicationQuit() {
    if (GameSettings* settings = GameSettings::Instance()) settings->Save();
}

// The strings are the names under which the members are registered, independent of the C++ names:
// when renaming a member, keep its string so that lookups by name still find it.
KESTRUNE_REGISTER_TYPE(GameManager, engine::Behaviour) {
    type.Field("objectPoolSettings", &GameManager::objectPoolSettings)
        .Field("levelGroupManager", &GameManager::levelGroupManager)
        .Field("goToLevelEvent", &GameManager::goToLevelEvent)
        .Field("goToLevelWithFadeEvent", &GameManager::goToLevelWithFadeEvent)
        .Field("goToMenuEvent", &GameManager::goToMenuEvent)
        .Field("goToLevelSelectEvent", &GameManager::goToLevelSelectEvent)
        .Field("specialWeapnModeState", &GameManager::specialWeapnModeState)
        .Field("dailyRewardData", &GameManager::dailyRewardData)
        .Field("mainMenuCanvas", &GameManager::mainMenuCanvas)
        .Field("inGameCanvas", &GameManager::inGameCanvas)
        .Field("topBarPrefab", &GameManager::topBarPrefab)
        .Field("settingsCanvas", &GameManager::settingsCanvas)
        .Field("characterCanvas", &GameManager::characterCanvas)
        .Field("levelSelectCanvas", &GameManager::levelSelectCanvas)
        .Field("currencyBarCanvas", &GameManager::currencyBarCanvas)
        .Field("dailyRewardCanvas", &GameManager::dailyRewardCanvas)
        .Field("vipRewardCanvas", &GameManager::vipRewardCanvas)
        .Field("visibleCanvasItemsUpdateSet", &GameManager::visibleCanvasItemsUpdateSet)
        .Method("LoadNextLevelFromMainMenu", &GameManager::LoadNextLevelFromMainMenu)
        .Method("CheckDailyReward", &GameManager::CheckDailyReward)
        .Method("CheckVIPReward", &GameManager::CheckVIPReward);
}

}  // namespace Kestrune
