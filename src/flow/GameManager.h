#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}

class ObjectPoolSettings;  // of the shared helper library, in no namespace

namespace TamberHelper::Events {
class VoidEvent;
}
namespace TamberHelper::Variables {
class IntVariable;
}

namespace Kestrune {

class DailyRewardData;
class LevelGroupManager;
class LevelGroupType;
class LevelGroupTypeEvent;
class LevelManager;
class LevelSubGroupData;
class UIVisibleCanvasUpdateRuntimeSet;

// The game's top-level flow, one per running game in the scene "Game": it
// starts the game (settings, the screens instantiated once, the pools), loads
// exactly one level at a time from "Levels/<group>/<level>", replaces it,
// moves on through a group, and returns to the menus. The identity of the
// level being played is static and always describes the last level loaded
// successfully; it is not cleared on unload, so replaying and moving on work
// from it alone.
//
// The level operations are static so controls and screens reach them without
// holding the manager; they do nothing (with a warning) while no manager runs.
//
// Assets: while levels follow each other, the resource store keeps what they
// loaded (templates, sprites, sounds, tile sets), so a replay reads no file and
// the next level of the group reads only its own map. A map left for another
// level is dropped then, since nothing uses it again before the menus; the
// return to the menus releases every asset nothing holds.
class GameManager : public engine::Behaviour {
public:
    static constexpr const char* LAST_PLAYED_KEY_PREFIX = "LastPlayed:";
    static constexpr const char* GAME_SCENE = "Game";
    static constexpr int TARGET_FRAME_RATE = 300;
    static constexpr float MUSIC_ON_DB = 0.0f;
    static constexpr float MUSIC_OFF_DB = -80.0f;

    std::shared_ptr<::ObjectPoolSettings> objectPoolSettings;
    std::shared_ptr<LevelGroupManager> levelGroupManager;
    std::shared_ptr<TamberHelper::Events::VoidEvent> goToLevelEvent;
    std::shared_ptr<TamberHelper::Events::VoidEvent> goToLevelWithFadeEvent;
    std::shared_ptr<TamberHelper::Events::VoidEvent> goToMenuEvent;
    std::shared_ptr<LevelGroupTypeEvent> goToLevelSelectEvent;
    std::shared_ptr<TamberHelper::Variables::IntVariable> specialWeapnModeState;
    std::shared_ptr<DailyRewardData> dailyRewardData;  // asked at start whether a reward is due
    // The screens, instantiated once at start-up in this order (later ones draw
    // above earlier ones at equal sort order); a missing one is skipped.
    std::shared_ptr<engine::Template> mainMenuCanvas;
    std::shared_ptr<engine::Template> inGameCanvas;
    std::shared_ptr<engine::Template> topBarPrefab;
    std::shared_ptr<engine::Template> settingsCanvas;
    std::shared_ptr<engine::Template> characterCanvas;
    std::shared_ptr<engine::Template> levelSelectCanvas;
    std::shared_ptr<engine::Template> currencyBarCanvas;
    std::shared_ptr<engine::Template> dailyRewardCanvas;  // its root carries UI_DailyRewardCanvas
    std::shared_ptr<engine::Template> vipRewardCanvas;
    std::shared_ptr<UIVisibleCanvasUpdateRuntimeSet> visibleCanvasItemsUpdateSet;

    static GameManager* Instance() { return _instance.Get(); }

    // The current level's identity.
    static int CurrentLevelNumber() { return _currentLevelNumber; }
    static const std::shared_ptr<LevelGroupType>& CurrentLevelGroup() { return _currentLevelGroup; }
    static const std::string& CurrentLevelName() { return _currentLevelName; }
    static const std::shared_ptr<LevelSubGroupData>& CurrentLevelSubGroup() { return _levelSubGroupData; }
    // Group name + "_" + level number ("Balloon_12"): the name analytics knows a level by.
    static std::string CurrentAnalyticsLevelName();
    // Total stars over all groups; analytics transaction ids embed it.
    static int GameStarLevelForAnalytics();
    static std::shared_ptr<::ObjectPoolSettings> GetObjectPoolSettings();
    // The level now in the scene, or null while in the menus.
    static LevelManager* LoadedLevel() { return _loadedLevel.Get(); }
    static bool LoadToLevelSelect() { return _loadToLevelSelect; }

    // Records the level that has just been loaded (tools that load levels themselves).
    static void SetCurrentLevel(std::shared_ptr<LevelGroupType> group, std::string levelName, int levelNumber,
                                std::shared_ptr<LevelSubGroupData> subGroup);

    // Replaces the level in the scene with "Levels/<group>/<levelName>"; levelNumber is 1-based.
    static void LoadLevel(const std::shared_ptr<LevelGroupType>& levelGroup, const std::string& levelName,
                          int levelNumber, const std::shared_ptr<LevelSubGroupData>& levelSubGroupData,
                          bool fromLevelSelect, bool useFade);
    // The level after the current one in its group; past the group's end, or in
    // "VIP", back to the menus.
    static void LoadNextLevel();
    // The current level again, with the fade, keeping where leaving it leads.
    static void ReloadCurrentLevel();
    // Leaves the level: to the level select it came from, else to the main menu's front.
    static void LoadMainMenu();
    // Leaves the level for the main menu's front, even when it came from a level select.
    static void LoadMainMenuDirectToFront();

    // The group's current level (the main menu's play control of a group).
    void LoadNextLevelFromMainMenu(std::shared_ptr<LevelGroupType> levelGroupType);
    // Shows the daily-reward window when a reward is due, counting the day played.
    void CheckDailyReward();
    // Shows the VIP window when its daily reward is due.
    void CheckVIPReward();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // True once the start-up routine has instantiated the screens.
    bool Started() const { return _newGameDone; }

    // Forgets the static state of a game (tests, tools that start a new game).
    static void ResetStatics();

private:
    engine::Routine NewGame();
    // Set on the return to the menus: what the old level held is released once it is gone.
    bool _releaseLevelAssets = false;
    engine::Ref<engine::GameObject> _levelLeft;  // reads none once taken down
    static void UnloadCurrentLevel();
    static void ApplyMenuMusic();
    void LoadNextLevelByIndex(const std::string& groupName, int index, bool loadToLevelSelect, bool useFade);

    bool _newGameDone = false;

    static inline engine::Ref<GameManager> _instance;
    static inline engine::Ref<LevelManager> _loadedLevel;
    static inline bool _loadToLevelSelect = false;
    static inline std::shared_ptr<LevelGroupType> _currentLevelGroup;
    static inline std::string _currentLevelName;
    static inline std::shared_ptr<LevelSubGroupData> _levelSubGroupData;
    static inline int _currentLevelNumber = 0;
};

}  // namespace Kestrune
