/*
 * Replaces the global clock, analytics client, games-service client and data folder with local
 * ones for the life of an object, then puts the first three back and resets the folder. Relaunch
 * clears the memory but not the files, so a test can tell saved state from remembered state. Use
 * one object at a time: the statics belong to the whole process, and the destructor resets the
 * data folder instead of restoring an earlier one.
 */
#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AppVersion.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/GamesServiceClient.h"
#include "engine/platform/LocalAnalyticsClient.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "flow/LevelOrder.h"
#include "localization/Localization.h"
#include "progression/GameSettings.h"
#include "progression/HeroType.h"
#include "services/AchievementManager.h"
#include "services/GooglePlayManager.h"
#include "support/TempFolder.h"

namespace testing_support {

// A fresh player on a fixed date: an empty data folder, local analytics and
// games-service clients writing into it, and a resource store over
// tests/fixtures/progression (or another root). Every static the progression
// code keeps is reset, before and after.
class ProgressionWorld {
public:
    explicit ProgressionWorld(std::string root = std::string(KESTRUNE_FIXTURES_DIR) + "/progression")
        : _root(root) {
        // Runs before anything is installed, so no manager carries data over from an earlier test.
        ResetStatics();
        engine::DataFolder::Set(folder.Path());
        // The clock takes the moment (noon on 1 May 2024) and the local date separately, so both
        // must be changed together.
        clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromDate(2024, 5, 1, 12).Ticks(),
                                                      engine::LocalDate{2024, 5, 1});
        _previousClock = engine::Clock::Set(clock);
        analytics = std::make_shared<engine::LocalAnalyticsClient>(folder.File("analytics.jsonl"));
        _previousAnalytics = engine::AnalyticsClient::Set(analytics);
        games = std::make_shared<engine::LocalGamesServiceClient>(folder.File("games_service.json"));
        _previousGames = engine::GamesServiceClient::Set(games);
        OpenStore();
    }
    ~ProgressionWorld() {
        // The statics are dropped before the store they may have loaded assets from. The folder is
        // a member and outlives this body, so the globals have stopped pointing at it by the time
        // it goes.
        ResetStatics();
        store.reset();
        engine::Clock::Set(_previousClock);
        engine::AnalyticsClient::Set(_previousAnalytics);
        engine::GamesServiceClient::Set(_previousGames);
        engine::DataFolder::Reset();
        engine::AppVersion::Reset();
    }

    // As if the game were started again: statics and loaded assets are gone, files stay.
    void Relaunch() {
        // The clock and both clients stay installed, so the time and the service's sign-in state
        // carry over.
        ResetStatics();
        store.reset();
        OpenStore();
    }
    void SignIn() {
        games->Configure({});
        games->Authenticate(engine::GamesServiceClient::Interactivity::NO_PROMPT, {});
    }
    std::vector<nlohmann::json> AnalyticsEvents() const {
        // Reads the whole file again on each call, one JSON value per line. A missing file gives
        // an empty list, while a line that is not valid JSON throws.
        std::vector<nlohmann::json> out;
        std::ifstream in(folder.File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) {
        // Uses the current store, so after Relaunch an asset is loaded again and not taken from
        // the old one.
        return store->Load<T>(path);
    }

    // Declared first and so destroyed last, after the store and the clients that were given paths
    // inside it.
    TempFolder folder;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::LocalAnalyticsClient> analytics;
    std::shared_ptr<engine::LocalGamesServiceClient> games;
    std::unique_ptr<engine::ResourceStore> store;

private:
    void OpenStore() {
        store = std::make_unique<engine::ResourceStore>(std::vector<std::filesystem::path>{_root});
    }
    // State that progression code keeps in a static has to be reset here, or it leaks from one
    // test or relaunch into the next.
    static void ResetStatics() {
        Kestrune::GameSettings::Reset();
        Kestrune::AchievementManager::Reset();
        Kestrune::LevelOrder::ResetInstance();
        Kestrune::GooglePlayManager::ResetForTests();
        Kestrune::HeroType::SetNameLookup({});
        Kestrune::Localization::ResetInstance();
        Kestrune::Localization::ForceLanguage(std::nullopt);
    }

    std::string _root;
    std::shared_ptr<engine::Clock> _previousClock;
    std::shared_ptr<engine::AnalyticsClient> _previousAnalytics;
    std::shared_ptr<engine::GamesServiceClient> _previousGames;
};

}  // namespace testing_support
