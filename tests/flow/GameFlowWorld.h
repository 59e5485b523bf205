/*
 * A test fixture that runs the game headless against small fixture levels and records the flow
 * events it raises. SetUp clears the static state, points the data folder and the three service
 * stores at a temporary folder, then creates the application and registers the hooks. TearDown
 * undoes this, with the hooks removed while the application still exists. Tests load the scene
 * through RunGameScene, step it with Frames and read the hooks' records.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/GamesServiceClient.h"
#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/LocalAnalyticsClient.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "engine/platform/PreferenceStore.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"
#include "flow/LevelOrder.h"
#include "foundation/VoidEvent.h"
#include "gameplay/LevelPlayState.h"
#include "progression/GameSettings.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"
#include "support/TempFolder.h"

namespace Kestrune::testing_flow {

// The game as it runs: the scene "Game" over a three-group catalogue of tiny
// levels (tests/fixtures/gameflow: "Short" S1-S3, "VIP" V1-V2, "Locked" K1
// behind 6 stars), a fresh player in a folder of its own, and a record of the
// flow's four events.
class GameFlowWorld : public ::testing::Test {
protected:
    using Void = TamberHelper::Events::Void;

    struct VoidHook : TamberHelper::Events::IGameEventListener<Void> {
        int raised = 0;
        void OnEventRaised(Void) override { ++raised; }
    };
    // Keeps the names in the order raised; an event raised without a group is recorded as
    // "(none)", so it still counts.
    struct GroupHook : TamberHelper::Events::IGameEventListener<std::shared_ptr<LevelGroupType>> {
        std::vector<std::string> groups;
        void OnEventRaised(std::shared_ptr<LevelGroupType> group) override {
            groups.push_back(group ? group->groupName : "(none)");
        }
    };

    void SetUp() override {
        // Must come before the application is created, so that it doesn't start with managers or
        // settings left by an earlier test.
        ResetGameStatics();
        engine::DataFolder::Set(folder.Path());
        // Set hands back the store it replaces, which is kept so that TearDown can put it back;
        // the same goes for the two below.
        _previousPreferences = engine::PreferenceStore::Set(
            std::make_shared<engine::JsonPreferenceStore>(folder.File("prefs.json")));
        _previousAnalytics = engine::AnalyticsClient::Set(
            std::make_shared<engine::LocalAnalyticsClient>(folder.File("analytics.jsonl")));
        _previousGames = engine::GamesServiceClient::Set(
            std::make_shared<engine::LocalGamesServiceClient>(folder.File("games_service.json")));

        engine::ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = false;
        config.resourceRoots = {std::string(KESTRUNE_FIXTURES_DIR) + "/gameflow",
                                engine::ResourceStore::DefaultRoot()};
        // Created after the stores are replaced, so what it reads or writes from here on goes to
        // this test's folder.
        app = std::make_unique<engine::Application>(config);
        // Needs the application, as the events are loaded from its resources.
        Listen();
    }

    void TearDown() override {
        Unlisten();
        // Destroyed before the stores are restored, so anything saved on the way out still lands
        // in the temporary folder.
        app.reset();
        ResetGameStatics();
        engine::PreferenceStore::Set(_previousPreferences);
        engine::AnalyticsClient::Set(_previousAnalytics);
        engine::GamesServiceClient::Set(_previousGames);
        engine::DataFolder::Reset();
    }

    // Called at both ends of a test, as these singletons and settings live outside the application
    // object.
    static void ResetGameStatics() {
        GameManager::ResetStatics();
        LevelPlayState::SetInstance(nullptr);
        GameSettings::Reset();
        AchievementManager::Reset();
        LevelOrder::ResetInstance();
        GooglePlayManager::ResetForTests();
    }

    // The scene "Game", run until its start-up routine has finished.
    GameManager& RunGameScene() {
        EXPECT_TRUE(app->LoadScene(GameManager::GAME_SCENE));
        // The instance may not exist during the first frames, so it is tested before Started. The
        // loop ends as soon as the start-up is done and gives up after 10 frames, which the
        // expectation below then reports.
        for (int i = 0; i < 10 && !(GameManager::Instance() && GameManager::Instance()->Started()); ++i)
            Frames(1);
        GameManager* manager = GameManager::Instance();
        EXPECT_TRUE(manager && manager->Started());
        return *manager;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame();
    }

    std::shared_ptr<LevelGroupType> Group(const std::string& name) {
        return app->resources().Load<LevelGroupType>("Levels/Groups/" + name);
    }

    // The root objects of the active scene called `name`.
    int RootsNamed(const std::string& name) {
        int count = 0;
        for (engine::GameObject* root : app->world().scenes().ActiveScene().Roots()) {
            // An object whose destruction was requested can still be listed among the roots, so it
            // is not counted.
            if (root->Name() == name && !root->IsDestroyRequested()) ++count;
        }
        return count;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<engine::Application> app;
    // Registered by address, so they have to be unregistered before the fixture is destroyed.
    VoidHook toLevel, toLevelWithFade, toMenu;
    GroupHook toLevelSelect;

private:
    template <typename E>
    std::shared_ptr<E> Event(const char* path) {
        // A missing event fails the test without ending it and comes back null, which is why
        // Listen and Unlisten check each pointer.
        auto event = app->resources().Load<E>(path);
        EXPECT_TRUE(event) << path;
        return event;
    }
    void Listen() {
        _events = {Event<TamberHelper::Events::VoidEvent>("Events/GoToLevel"),
                   Event<TamberHelper::Events::VoidEvent>("Events/GoToLevelWithFade"),
                   Event<TamberHelper::Events::VoidEvent>("Events/GoToMenu")};
        // Runs parallel to _events: entry i listens to event i, so both lists must keep the same
        // order and length.
        _hooks = {&toLevel, &toLevelWithFade, &toMenu};
        for (size_t i = 0; i < _events.size(); ++i) {
            if (_events[i]) _events[i]->RegisterListener(_hooks[i]);
        }
        _groupEvent = Event<LevelGroupTypeEvent>("Events/GoToLevelSelect");
        if (_groupEvent) _groupEvent->RegisterListener(&toLevelSelect);
    }
    void Unlisten() {
        for (size_t i = 0; i < _events.size(); ++i) {
            if (_events[i]) _events[i]->UnregisterListener(_hooks[i]);
        }
        if (_groupEvent) _groupEvent->UnregisterListener(&toLevelSelect);
    }

    // Holding the events keeps them alive, and makes Unlisten work on the very objects that Listen
    // registered with.
    std::vector<std::shared_ptr<TamberHelper::Events::VoidEvent>> _events;
    std::vector<VoidHook*> _hooks;
    std::shared_ptr<LevelGroupTypeEvent> _groupEvent;
    std::shared_ptr<engine::PreferenceStore> _previousPreferences;
    std::shared_ptr<engine::AnalyticsClient> _previousAnalytics;
    std::shared_ptr<engine::GamesServiceClient> _previousGames;
};

}  // namespace Kestrune::testing_flow
