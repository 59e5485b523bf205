/*
 * These tests run the real game scene and drive GameManager through it: loading a level, moving
 * on, replaying, going back to the menus, pausing and quitting. The fixture starts the scene, and
 * each test then calls GameManager and reads back the loaded level, the recorded level identity
 * and the counters for raised events. A replaced level is detached at once but its objects are
 * destroyed only as frames run, so the checks that objects are gone come after a call to Frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/AudioManager.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/ui/Canvas.h"
#include "flow/GameFlowWorld.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelSubGroupData.h"
#include "foundation/IntVariable.h"
#include "gameplay/Hero.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/LevelManager.h"
#include "menus/MainMenuUI.h"
#include "progression/TamberHash.h"
#include "script/ObjectPath.h"

namespace Kestrune {
namespace {

using testing_flow::GameFlowWorld;

// Adds the running manager and the level groups to the shared world, both fetched afresh for each
// test.
class GameManagerFlow : public GameFlowWorld {
protected:
    void SetUp() override {
        // The base has to be set up first, because the scene and the resource store used below
        // belong to its app.
        GameFlowWorld::SetUp();
        manager = &RunGameScene();
        groups = app->resources().Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
    }
    // Level numbers count from 1 while sub groups are looked up by an index from 0, hence the
    // subtraction: level 2 of "Short" asks for index 1.
    void Load(const std::string& group, const std::string& level, int number, bool fromLevelSelect) {
        GameManager::LoadLevel(Group(group), level, number, groups->FindLevelSubGroupData(group, number - 1),
                               fromLevelSelect, false);
    }
    GameManager* manager = nullptr;
    std::shared_ptr<LevelGroupManager> groups;
};

TEST_F(GameManagerFlow, StartsWithItsScreensOnceAndNoLevel) {
    EXPECT_EQ(engine::Time::TargetFrameRate(), GameManager::TARGET_FRAME_RATE);
    EXPECT_TRUE(GameSettings::Instance());
    EXPECT_EQ(RootsNamed("MainMenu"), 1);
    EXPECT_EQ(RootsNamed("CurrencyBar"), 1);
    EXPECT_FALSE(GameManager::LoadedLevel());

    // A second manager (the scene's object made again) leaves, and the screens stay single.
    engine::LogCapture log;
    auto scene = app->resources().Load<engine::Template>("Scenes/Game");
    ASSERT_TRUE(scene);
    engine::Instantiate(*scene);
    // The second manager needs a few frames to start and remove itself; only then do the root
    // counts say anything about duplicates.
    Frames(3);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(RootsNamed("MainMenu"), 1);
    EXPECT_EQ(RootsNamed("CurrencyBar"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A second GameManager"));
}

TEST_F(GameManagerFlow, LoadsALevelFromItsGroupFolderAndRecordsIt) {
    auto weaponMode =
        app->resources().Load<TamberHelper::Variables::IntVariable>("Variables/SpecialWeaponModeState");
    // Starts from a value other than 0, so that the 0 expected after the load proves that loading
    // resets the mode.
    weaponMode->SetCurrentValue(2);

    Load("Short", "S2", 2, false);
    LevelManager* level = GameManager::LoadedLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->gameObject()->Name(), "S2");
    EXPECT_TRUE(LevelManager::GetHero()) << "InitLevel ran";
    EXPECT_EQ(GameManager::CurrentLevelName(), "S2");
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 2);
    EXPECT_EQ(GameManager::CurrentAnalyticsLevelName(), "Short_2");
    // The sub group recorded is the very object that Load looked up, index 1 for level number 2.
    EXPECT_EQ(GameManager::CurrentLevelSubGroup(), groups->FindLevelSubGroupData("Short", 1));
    // The last level played is stored per group under its name. The default of 0 differs from the
    // expected 2, so a missing entry fails the check.
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("LastPlayed:Short", 0), 2);
    EXPECT_EQ(weaponMode->CurrentValue(), 0);
    // A plain load raises the event without the fade; the fade event belongs to replays and to
    // moving on to a next level.
    EXPECT_EQ(toLevel.raised, 1);
    EXPECT_EQ(toLevelWithFade.raised, 0);

    // The menu hid itself on the event; its banners stay listed for the win screen.
    Frames(1);
    auto menu = app->world().FindObjectsOfType<MainMenuUI>(true);
    ASSERT_EQ(menu.size(), 1u);
    // The menu object stays in the world with its component findable; hiding it switches off its
    // canvas.
    EXPECT_FALSE(menu.front()->gameObject()->GetComponent<engine::Canvas>()->enabled());
}

// A failed load still takes the old level down, so afterwards no level is loaded, yet the name and
// number remain those of the last level that did load.
TEST_F(GameManagerFlow, ALevelThatCannotBeLoadedSaysSoAndKeepsTheIdentity) {
    Load("Short", "S1", 1, false);
    // The Ref turns false once its object is destroyed, which lets the end of the test ask about a
    // level that may be gone; a raw pointer could not be asked.
    engine::Ref<LevelManager> first(GameManager::LoadedLevel());

    struct Case {
        const char* level;
        const char* message;
        int fadeEvents;  // a template without a manager has already told the in-level UI
    };
    for (const Case& c : {Case{"Missing", "No level template at 'Levels/Short/Missing'", 0},
                          Case{"NoManager", "'Levels/Short/NoManager' has no LevelManager", 1}}) {
        SCOPED_TRACE(c.level);
        engine::LogCapture log;
        // The load of S1 has already been counted, so each case compares the growth of the counter
        // and not its total.
        const int before = toLevel.raised;
        // The number 7 differs from that of S1, so an identity overwritten by the failed load
        // would show up below.
        Load("Short", c.level, 7, false);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level Not Found!"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
        EXPECT_EQ(toLevel.raised - before, c.fadeEvents);
        EXPECT_FALSE(GameManager::LoadedLevel());
        EXPECT_EQ(GameManager::CurrentLevelName(), "S1");
        EXPECT_EQ(GameManager::CurrentLevelNumber(), 1);
    }
    Frames(1);
    EXPECT_FALSE(first) << "the previous level is gone all the same";
}

// Each row loads a level and then calls LoadNextLevel, which ends in one of three places: the next
// level, the main menu or the level select. The flag passed at the load decides between the last
// two.
TEST_F(GameManagerFlow, MovesOnThroughAGroupAndBackToWhereItCameFrom) {
    struct Case {
        const char* group;
        const char* level;
        int number;
        bool fromLevelSelect;
        const char* expectLevel;  // nullptr: back on the menu side
        int expectMenu, expectLevelSelect;
    };
    // S2 is followed by S3, so the first row moves on. S3 ends its group, so the next two rows
    // differ only in the flag and show it choosing the way back.
    const Case cases[] = {
        {"Short", "S2", 2, false, "S3", 0, 0},
        {"Short", "S3", 3, false, nullptr, 1, 0},
        {"Short", "S3", 3, true, nullptr, 0, 1},
        // "VIP" levels open only from their level select, even with one more to go.
        {"VIP", "V1", 1, true, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.level +
                     (c.fromLevelSelect ? " from the level select" : ""));
        Load(c.group, c.level, c.number, c.fromLevelSelect);
        ASSERT_TRUE(GameManager::LoadedLevel());
        // The load above and the earlier rows raise events too, so the recorders are emptied just
        // before the call under test.
        toMenu.raised = toLevelWithFade.raised = 0;
        toLevelSelect.groups.clear();

        GameManager::LoadNextLevel();
        if (c.expectLevel) {
            ASSERT_TRUE(GameManager::LoadedLevel());
            EXPECT_EQ(GameManager::CurrentLevelName(), c.expectLevel);
            EXPECT_EQ(GameManager::CurrentLevelNumber(), c.number + 1);
            EXPECT_EQ(toLevelWithFade.raised, 1);
            // The way back chosen at the first load carries over to the level that follows it.
            EXPECT_EQ(GameManager::LoadToLevelSelect(), c.fromLevelSelect);
        } else {
            EXPECT_FALSE(GameManager::LoadedLevel());
            EXPECT_EQ(toLevelWithFade.raised, 0);
        }
        EXPECT_EQ(toMenu.raised, c.expectMenu);
        // The recorder keeps one group name per event, so its size is the number of times the
        // level select was asked for.
        EXPECT_EQ(static_cast<int>(toLevelSelect.groups.size()), c.expectLevelSelect);
        if (c.expectLevelSelect) {
            EXPECT_EQ(toLevelSelect.groups.front(), c.group);
        }
        // Lets the objects of this row's level be destroyed before the next row loads its own.
        Frames(1);
    }
}

TEST_F(GameManagerFlow, ReplayReloadsTheSameLevelWithTheFadeAndKeepsTheReturnTarget) {
    // Loaded with the level select as return target, because a replay that fell back to false
    // would otherwise go unnoticed.
    Load("Short", "S2", 2, true);
    engine::Ref<LevelManager> first(GameManager::LoadedLevel());
    engine::Ref<Hero> firstHero(LevelManager::GetHero());
    Frames(2);

    GameManager::ReloadCurrentLevel();
    EXPECT_EQ(toLevelWithFade.raised, 1);
    ASSERT_TRUE(GameManager::LoadedLevel());
    EXPECT_NE(GameManager::LoadedLevel(), first.Get());
    EXPECT_EQ(GameManager::CurrentLevelName(), "S2");
    EXPECT_TRUE(GameManager::LoadToLevelSelect());
    auto zombies = app->resources().Load<ZombieRuntimeSet>("Sets/ZombieRuntimeSet");
    ASSERT_TRUE(zombies);
    // Read before any frame has run since the reload. If the old zombie stayed listed until its
    // destruction, the set would hold two here.
    EXPECT_EQ(zombies->Items.size(), 1u) << "the old level's zombie left at once";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstHero);
    EXPECT_EQ(app->world().FindObjectsOfType<Hero>().size(), 1u);
}

TEST_F(GameManagerFlow, ReturningToTheMenuDestroysTheLevelAndSetsTheMusic) {
    auto* mixer = AudioManager::instance() ? AudioManager::instance()->mixer.get() : nullptr;
    ASSERT_TRUE(mixer);
    float db = 1;
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        // A level is silent under either setting; the setting decides only what LoadMainMenu puts
        // back.
        GameSettings::Instance()->musicSetting = musicOn;
        Load("Short", "S1", 1, false);
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
        EXPECT_EQ(db, GameManager::MUSIC_OFF_DB) << "no music in a level";
        engine::Ref<LevelManager> level(GameManager::LoadedLevel());
        toMenu.raised = 0;

        GameManager::LoadMainMenu();
        // The level and the hero are unreachable as soon as the call returns, while the objects
        // themselves are checked a frame later.
        EXPECT_FALSE(GameManager::LoadedLevel());
        EXPECT_FALSE(LevelManager::GetHero());
        EXPECT_EQ(toMenu.raised, 1);
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
        EXPECT_EQ(db, musicOn ? GameManager::MUSIC_ON_DB : GameManager::MUSIC_OFF_DB);
        Frames(1);
        EXPECT_FALSE(level);
        EXPECT_TRUE(app->world().FindObjectsOfType<Hero>().empty());
    }
    // The identity outlives the level, so the menus can still name it.
    EXPECT_EQ(GameManager::CurrentLevelName(), "S1");
}

// Levels that follow each other share the store's assets; the menus release them.
TEST_F(GameManagerFlow, AReplayReadsNoFileTheNextLevelOnlyItsMapAndTheMenusReleaseTheRest) {
    engine::ResourceStore& store = app->resources();
    Load("Short", "S1", 1, false);
    Frames(2);
    // FilesRead is a running total, so later checks compare against this baseline: unchanged after
    // a replay, one higher after the next level.
    const size_t afterFirst = store.FilesRead();

    GameManager::ReloadCurrentLevel();
    Frames(2);
    ASSERT_TRUE(GameManager::LoadedLevel());
    EXPECT_EQ(store.FilesRead(), afterFirst) << "a replay reads no file";

    GameManager::LoadNextLevel();
    Frames(2);
    ASSERT_EQ(GameManager::CurrentLevelName(), "S2");
    EXPECT_EQ(store.FilesRead(), afterFirst + 1) << "S2 shares every template with S1 but its map";
    EXPECT_FALSE(store.IsLoaded("Levels/Short/S1")) << "a map left for the next level is not kept";

    ASSERT_TRUE(store.IsLoaded("Zombies/Zombie"));
    GameManager::LoadMainMenu();
    EXPECT_FALSE(store.IsLoaded("Levels/Short/S2"));
    EXPECT_FALSE(store.IsLoaded("Zombies/Zombie"));
    // The level's objects are still alive here and hold on to assets of their own, so this count
    // is taken before the frames that destroy them and must drop afterwards.
    const size_t whileTheLevelIsTakenDown = store.LoadedCount();
    Frames(2);
    EXPECT_LT(store.LoadedCount(), whileTheLevelIsTakenDown)
        << "what the level's objects held goes once they are gone";
    EXPECT_TRUE(store.IsLoaded(LevelGroupManager::RESOURCE_PATH)) << "the menus keep what they hold";
}

// The bar sits over the top of the HUD, where the shots are counted: a level
// hides it, a price to confirm may show it on purpose, the menus show it.
TEST_F(GameManagerFlow, TheCurrencyBarShowsInTheMenusAndOnlyOnPurposeInALevel) {
    // Looks the bar up on every call and asks for its state in the hierarchy, so a hidden parent
    // counts as hidden and a missing bar as not shown.
    auto barShown = [] {
        engine::GameObject* bar = ObjectPath::Find("CurrencyBar/SafeArea");
        return bar && bar->activeInHierarchy();
    };
    auto show = app->resources().Load<TamberHelper::Events::VoidEvent>("Events/ShowCurrencyBar");
    auto hide = app->resources().Load<TamberHelper::Events::VoidEvent>("Events/HideCurrencyBar");
    ASSERT_TRUE(show && hide);
    EXPECT_TRUE(barShown()) << "the game opens on the menus";
    for (bool fromLevelSelect : {false, true}) {
        SCOPED_TRACE(fromLevelSelect ? "left for the level select" : "left for the main menu");
        Load("Short", "S1", 1, fromLevelSelect);
        EXPECT_FALSE(barShown());
        // Raising the events by hand does what a price to confirm would do in the middle of a
        // level.
        show->Raise();
        EXPECT_TRUE(barShown());
        hide->Raise();
        EXPECT_FALSE(barShown());
        GameManager::ReloadCurrentLevel();
        EXPECT_FALSE(barShown()) << "a replay hides it like a first start";
        GameManager::LoadMainMenu();
        EXPECT_TRUE(barShown());
        Frames(1);
    }
}

// No level has been loaded in this world yet, so there is no current group to move on in. The call
// must warn and raise no level or menu event.
TEST_F(GameManagerFlow, MovingOnWithoutACurrentGroupDoesNothing) {
    engine::LogCapture log;
    GameManager::LoadNextLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Next Level Not Found."));
    EXPECT_EQ(toMenu.raised + toLevel.raised + toLevelWithFade.raised, 0);
}

TEST_F(GameManagerFlow, TheMainMenuPlaysAGroupsCurrentLevelButNeverAVipOne) {
    // With a result stored for index 0, the first level counts as done and the group's current
    // level becomes number 2, which is S2.
    Group("Short")->SetLevelData(0, {3});
    manager->LoadNextLevelFromMainMenu(Group("Short"));
    ASSERT_TRUE(GameManager::LoadedLevel());
    EXPECT_EQ(GameManager::CurrentLevelName(), "S2");
    EXPECT_FALSE(GameManager::LoadToLevelSelect());

    // For the "VIP" group the call ends on the menu side: S2 is taken down, nothing replaces it
    // and the menu event is raised once.
    manager->LoadNextLevelFromMainMenu(Group("VIP"));
    EXPECT_FALSE(GameManager::LoadedLevel());
    EXPECT_EQ(toMenu.raised, 1);
}

TEST_F(GameManagerFlow, SavesTheSettingsWhenPausedAndOnQuitButNotOnResume) {
    // The name on disk is the hash of the settings key plus an extension, so it is derived here in
    // the same way.
    const std::filesystem::path file =
        engine::DataFolder::File(TamberHash::GetHash(GameSettings::SAVE_FILE_NAME_KEY) + ".dat");
    struct Case {
        const char* what;
        void (*act)(GameManager&);
        bool saves;
    };
    // The resume row also shows that a changed coin count alone writes no file; it takes a pause
    // or a quit to save it.
    const Case cases[] = {
        {"resume", [](GameManager& m) { m.OnApplicationPause(false); }, false},
        {"pause", [](GameManager& m) { m.OnApplicationPause(true); }, true},
        {"quit", [](GameManager& m) { m.OnApplicationQuit(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SaveWriter::Shared().Wait();  // nothing written earlier may land after the removal
        std::filesystem::remove(file);
        // A change to save: the file is written only when something differs.
        GameSettings::Instance()->IncrementCoins(1, false);
        c.act(*manager);
        engine::SaveWriter::Shared().Wait();  // as the application does after a pause and at quit
        EXPECT_EQ(std::filesystem::exists(file), c.saves);
    }
}

}  // namespace
}  // namespace Kestrune
