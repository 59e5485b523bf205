/*
 * Exercises the static service managers against a temporary player and checks what reaches the
 * analytics file, the games service and the saved counters. Tests that touch saved state or a
 * client build their own ProgressionWorld, whose constructor and destructor reset the managers'
 * statics. Relaunching the world throws away what is in memory, so the counters read afterwards
 * must come from disk.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "services/AchievementManager.h"
#include "services/Achievements.h"
#include "services/GameAnalyticsEventManager.h"
#include "services/GooglePlayManager.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

using Soft = GameAnalyticsEventManager;

TEST(GameAnalyticsEventManager, EveryEventReachesTheFileWithItsArguments) {
    testing_support::ProgressionWorld world;
    Soft::LevelStart("Alpha_12");
    Soft::FailLevel("Alpha_12");
    // The star count of -1 must arrive unchanged, neither dropped nor raised to zero.
    Soft::WinLevel("Alpha_12", -1);
    Soft::FirstInteraction("Play");
    Soft::OpenHeroShop();
    // Both item events get the same id, so the three tokens spent can be matched with the one hero
    // acquired.
    const std::string id = "Sniper_Alpha_12_" + Soft::RandomPart7();
    Soft::ConsumeItem(Soft::CurrencyType::Soft, "Level", 3, "Token", "Currency", "Alpha_12", id);
    Soft::AcquireItem(Soft::CurrencyType::Soft, "Level", 1, "Sniper", "Resource", "Alpha_12", id);

    const auto e = world.AnalyticsEvents();
    // An assertion and not an expectation, because the indexing below needs all seven entries.
    // They are read in the order they were sent.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0]["event"], "level_start");
    EXPECT_EQ(e[0]["levelName"], "Alpha_12");
    EXPECT_EQ(e[1]["event"], "level_fail");
    EXPECT_EQ(e[2]["event"], "level_complete");
    EXPECT_EQ(e[2]["stars"], -1);
    EXPECT_EQ(e[3]["action"], "Play");
    EXPECT_EQ(e[4]["event"], "store_opened");
    EXPECT_EQ(e[5]["event"], "item_spent");
    EXPECT_EQ(e[6]["event"], "item_acquired");
    // The spending and the gaining event must both carry these fields.
    for (const char* field : {"transactionContext", "itemType", "level", "transactionId"}) {
        EXPECT_TRUE(e[5].contains(field) && e[6].contains(field)) << field;
    }
    EXPECT_EQ(e[5]["amount"], 3.0);
    EXPECT_EQ(e[5]["currencyType"], "soft");
    EXPECT_EQ(e[6]["itemId"], "Sniper");
    EXPECT_EQ(e[5]["transactionId"], e[6]["transactionId"]);
    EXPECT_TRUE(e[0].contains("utcTicks"));
}

// The upper bounds are strict: 9999999 itself would fail. Text that is not a number makes stoll
// throw, which fails the test too. As the values are random, 2000 draws can expose a breach but
// not rule one out.
TEST(GameAnalyticsEventManager, RandomPartsStayInTheirRanges) {
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LT(std::stoll(Soft::RandomPart7()), 9999999);
        EXPECT_LT(std::stoll(Soft::RandomPart8()), 99999999);
    }
}

TEST(AchievementManager, CountersAlwaysAndServiceStepsOnlyWhenSignedIn) {
    testing_support::ProgressionWorld world;
    // Of the kills 2 + 6 = 8, the local counter keeps all eight while the service sees just the
    // six made after the sign-in.
    AchievementManager::IncrementAllZombieKills(2);  // signed out: kept locally, never sent later
    world.SignIn();
    AchievementManager::IncrementAllZombieKills(6);
    AchievementManager::IncrementDaysPlayed();
    AchievementManager::IncrementHeroCount();
    AchievementManager::IncrementAllCoinsEarned(250);

    EXPECT_EQ(world.games->AchievementSteps(Achievements::DEAD_ZOMBIES_100), 6);
    EXPECT_EQ(world.games->AchievementSteps(Achievements::DEAD_ZOMBIES_1000), 6);
    // One day or one hero is one step on each achievement of its kind, whatever that achievement's
    // goal is.
    for (const char* a :
         {Achievements::DAYS_PLAYED_3, Achievements::DAYS_PLAYED_7, Achievements::DAYS_PLAYED_30,
          Achievements::DAYS_PLAYED_60, Achievements::DAYS_PLAYED_100, Achievements::HERO_COLLECTOR}) {
        EXPECT_EQ(world.games->AchievementSteps(a), 1) << a;
    }
    // The amount earned is sent whole to all three coin achievements, so a single call of 250
    // gives 250 steps on each.
    for (const char* a : {Achievements::COIN_COLLECTOR_1000, Achievements::COIN_COLLECTOR_5000,
                          Achievements::COIN_COLLECTOR_10000}) {
        EXPECT_EQ(world.games->AchievementSteps(a), 250) << a;
    }
    // Each call saved the counters file.
    world.Relaunch();
    // Fetched after the relaunch, since the statics were reset and the data is loaded anew from
    // the files.
    auto* data = AchievementManager::GetSaveData();
    EXPECT_EQ(data->GetZombieKillCount(), 8);
    EXPECT_EQ(data->GetDaysPlayedCount(), 1);
    EXPECT_EQ(data->GetHeroCount(), 1);
    EXPECT_EQ(data->GetCoinsEarnedCount(), 250);
}

// Balances stop at the 32-bit limit; the counter of coins ever earned must stop
// there too instead of wrapping to a negative count.
TEST(AchievementManager, TheCoinsEarnedCounterHoldsAtItsLimit) {
    testing_support::ProgressionWorld world;
    // Starts 10 below the limit, so adding 250 would pass it by 240. The third call adds to a
    // counter that is already full, and the relaunch shows that the limit is also what was saved.
    AchievementManager::IncrementAllCoinsEarned(INT32_MAX - 10);
    AchievementManager::IncrementAllCoinsEarned(250);
    AchievementManager::IncrementAllCoinsEarned(INT32_MAX);
    world.Relaunch();
    EXPECT_EQ(AchievementManager::GetSaveData()->GetCoinsEarnedCount(), INT32_MAX);
}

TEST(GooglePlayManager, SignInRaisesTheEventAndARefusalIsOnlyLogged) {
    testing_support::ProgressionWorld world(engine::ResourceStore::DefaultRoot().string());
    // Registered by address, so it must be unregistered before it leaves scope at the end of the
    // test.
    struct Counter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
        int raised = 0;
        void OnEventRaised(TamberHelper::Events::Void) override { ++raised; }
    } counter;

    // Refusal and log capture are set up before the manager starts, because starting it already
    // attempts a sign-in.
    world.games->SetRefuseSignIn(true);
    engine::LogCapture log;
    GooglePlayManager::InitializeGooglePlayManagerOnLoad();
    // The instance is dereferenced next, so the test stops here if there is none.
    ASSERT_NE(GooglePlayManager::instance(), nullptr);
    GooglePlayManager::instance()->googlePlaySignedIn->RegisterListener(&counter);
    EXPECT_FALSE(GooglePlayManager::IsSignedIn());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "GooglePlayManager: *** Failed to authenticate with Canceled"));

    GooglePlayManager::InitializeGooglePlayManagerOnLoad();  // only once per run
    // The count covers both calls: a second attempt would have logged its refusal again and raised
    // the number above two.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);

    world.games->SetRefuseSignIn(false);
    GooglePlayManager::SignInFromGame();
    EXPECT_TRUE(GooglePlayManager::IsSignedIn());
    // The listener joined after the refused attempt, so this one event comes from the successful
    // sign-in.
    EXPECT_EQ(counter.raised, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Authenticated. Hello, Local Player (local-1)"));
    GooglePlayManager::SignOut();
    EXPECT_FALSE(GooglePlayManager::IsSignedIn());
    GooglePlayManager::instance()->googlePlaySignedIn->UnregisterListener(&counter);
}

}  // namespace
