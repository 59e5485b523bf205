/*
 * Replaces the process-wide URL handler with a recorder, so opening a store page is judged by the
 * URL it would open. The games service runs on a JSON file in a temporary folder: achievements are
 * defined first, then the same load calls are made signed out and signed in. Results arrive
 * through callbacks that overwrite local lists.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AppStoreOpener.h"
#include "engine/platform/LocalGamesServiceClient.h"
#include "engine/platform/UrlOpener.h"
#include "support/TempFolder.h"

namespace {

TEST(AppStoreOpener, OpensOnlyPackageIdsAsTheStoresWebPage) {
    std::vector<std::string> opened;
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(engine::AppStoreOpener::OpenStorePage("org.kestrune.night_watch2"));
    // A refusal must also keep the handler from being called: the list compared below holds just
    // the one good address.
    for (const char* bad :
         {"", "org.kestrune&id=x", "../../etc", "org kestrune", "a.b#c", ".org", "javascript:alert"})
        EXPECT_FALSE(engine::AppStoreOpener::OpenStorePage(bad)) << bad;
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=org.kestrune.night_watch2"});
    // The handler captures the local list by reference, so it must be gone before this test
    // returns.
    engine::UrlOpener::SetHandler({});
}

TEST(LocalGamesServiceClient, ListsItsAchievementsWithProgressAndScoresOnlyWhileSignedIn) {
    testing_support::TempFolder folder;
    std::ofstream(folder.File("games.json"))
        << R"({"achievements": {"kills_100": 140, "days_3": 1}, "leaderboards": {"stars": {"best": 12, "reports": 3}}})";
    engine::LocalGamesServiceClient games(folder.File("games.json"));
    // Results come back in this order, and "coins" is listed although the file holds no progress
    // for it.
    games.Define({{"kills_100", "KILLS", "KILLS_DESC", 100},
                  {"days_3", "DAYS", "DAYS_DESC", 3},
                  {"coins", "C", "CD", 0}});

    std::vector<engine::GamesServiceClient::AchievementState> states;
    std::vector<engine::GamesServiceClient::LeaderboardEntry> scores;
    games.LoadAchievements([&](auto s) { states = std::move(s); });
    games.LoadScores("stars", [&](auto s) { scores = std::move(s); });
    EXPECT_TRUE(states.empty()) << "signed out: the service tells nothing";
    EXPECT_TRUE(scores.empty());

    games.Configure({});
    games.Authenticate(engine::GamesServiceClient::Interactivity::NO_PROMPT, {});
    games.LoadAchievements([&](auto s) { states = std::move(s); });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].name, "KILLS");
    EXPECT_EQ(states[0].currentSteps, 100);  // steps past the target show as the target
    EXPECT_TRUE(states[0].unlocked);
    EXPECT_EQ(states[1].currentSteps, 1);
    EXPECT_FALSE(states[1].unlocked);
    EXPECT_EQ(states[2].totalSteps, 1);  // a console entry without steps still needs one

    games.LoadScores("stars", [&](auto s) { scores = std::move(s); });
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 12);
    EXPECT_TRUE(scores[0].localPlayer);
    // The list still holds the "stars" entry, so finding it empty proves the callback ran with an
    // empty result.
    games.LoadScores("never_posted", [&](auto s) { scores = std::move(s); });
    EXPECT_TRUE(scores.empty());
}

}  // namespace
