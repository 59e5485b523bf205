/*
 * Checks when a daily reward is due, what a claim pays and reports, and what is still there after
 * a relaunch; the VIP window is held to one claim a day in the same way. The fixture joins a
 * progression world with a settable clock to a calendar of three rewards made in code. Tests move
 * the clock or write the stored claim date, ask whether a reward is due, claim it and compare the
 * settings. A relaunch goes through the same start as the setup, so the settings are fetched again
 * each time.
 */
#include "menus/DailyRewardData.h"

#include <gtest/gtest.h>

#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "menus/UI_VIPRewardCanvas.h"
#include "progression/HeroList.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

// A player of the fixture roster with a short calendar: coins, a mix, a hero alone.
class DailyRewardTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Shared by the setup and Relaunch, so that the settings pointer is not left over from before
    // a relaunch. The assertion leaves only this function, not the test that called it.
    void Start() {
        GameSettings::Init();
        settings = GameSettings::Instance();
        ASSERT_NE(settings, nullptr);
        data = std::make_shared<DailyRewardData>();
        // An entry holds coins, tokens and a hero key. Index 1, for example, is 50 coins with 2
        // tokens and no hero.
        data->dailyRewards = {{50, 0, ""}, {50, 2, ""}, {0, 0, "DAILY_HERO"}};
    }
    void Relaunch() {
        world.Relaunch();
        Start();
    }
    void On(int year, int month, int day) { world.clock->SetToday({year, month, day}); }

    testing_support::ProgressionWorld world;
    GameSettings* settings = nullptr;
    std::shared_ptr<DailyRewardData> data;
};

TEST_F(DailyRewardTest, OneRewardPerCalendarDayFromTheSecondStartWithoutStreaksOrWrapping) {
    On(2024, 12, 30);
    EXPECT_FALSE(data->IsDailyRewardAvailable());  // the very first start only records itself
    EXPECT_EQ(settings->dailyRewardIndex, 0);
    Relaunch();
    EXPECT_EQ(settings->dailyRewardIndex, 0);     // ... and it was saved
    EXPECT_TRUE(data->IsDailyRewardAvailable());  // second start, same day: day 1
    // Null is returned both for a reward without a hero and for a refused claim. The balance below
    // tells them apart: 50 coins doubled make 100, and a second payment would have made 200.
    EXPECT_EQ(data->ClaimRewardForDay(true), nullptr);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
    EXPECT_EQ(data->ClaimRewardForDay(true), nullptr);  // nothing twice a day
    EXPECT_EQ(settings->coins.Value(), 100);

    struct Step {
        engine::LocalDate today;
        bool due;
    } steps[] = {
        {{2024, 12, 29}, false},  // clock set back: nothing until the claim day has passed
        {{2024, 12, 30}, false}, {{2024, 12, 31}, true},  // next day
        {{2025, 1, 1}, true},                             // new year after a claim on 31 December
        {{2025, 3, 1}, false},  // the calendar is used up: skipped days cost nothing, nothing wraps
    };
    // Counts the claim made above. The two due steps bring it to 3, the length of the calendar,
    // which is why the last date has nothing to give.
    int claimed = 1;
    for (const Step& s : steps) {
        world.clock->SetToday(s.today);
        Relaunch();
        SCOPED_TRACE(engine::ToString(s.today));
        EXPECT_EQ(data->IsDailyRewardAvailable(), s.due);
        // On a day that is not due nothing is claimed, so the stored date stays that of the last
        // claim for the next step.
        if (!s.due) continue;
        data->ClaimRewardForDay(true);
        ++claimed;
        EXPECT_EQ(settings->dailyRewardIndex, claimed);
        EXPECT_EQ(settings->dailyRewardYear, s.today.year);
        EXPECT_EQ(settings->dailyRewardMonth, s.today.month);
        EXPECT_EQ(settings->dailyRewardDay, s.today.day);
    }
    EXPECT_EQ(claimed, 3);
    EXPECT_FALSE(data->IsDailyRewardAvailable());
}

// The day number alone would mislead: 1 February is due after 31 January, while 30 April is not
// due after 2 May. The claim date is written directly here, so the cases need no claims or
// relaunches between them.
TEST_F(DailyRewardTest, MonthEdgesAndSkippedDaysComeOutByTheCalendar) {
    struct Case {
        engine::LocalDate claimed, today;
        bool due;
    } cases[] = {
        {{2024, 1, 31}, {2024, 2, 1}, true},    // new month
        {{2024, 2, 28}, {2024, 2, 29}, true},   // leap day
        {{2024, 5, 1}, {2024, 5, 9}, true},     // a week away is one reward, not eight
        {{2024, 5, 2}, {2024, 4, 30}, false},   // the clock went back past the month
        {{2025, 1, 1}, {2024, 12, 31}, false},  // ... or past the year
    };
    // Keeps a reward left in the calendar, so the dates alone decide.
    settings->dailyRewardIndex = 0;
    for (const Case& c : cases) {
        settings->dailyRewardYear = c.claimed.year;
        settings->dailyRewardMonth = c.claimed.month;
        settings->dailyRewardDay = c.claimed.day;
        world.clock->SetToday(c.today);
        EXPECT_EQ(data->IsDailyRewardAvailable(), c.due)
            << engine::ToString(c.claimed) << " -> " << engine::ToString(c.today);
    }
}

TEST_F(DailyRewardTest, CoinsAndTokensArePaidDoubledWhileAnalyticsHearsTheCalendarAmounts) {
    settings->dailyRewardIndex = 1;  // 50 coins and 2 tokens
    ASSERT_EQ(data->ClaimRewardForDay(true), nullptr);
    EXPECT_EQ(settings->coins.Value(), 100);
    EXPECT_EQ(settings->tokens.Value(), 4);

    const auto events = world.AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["transactionContext"], "DailyReward");
    EXPECT_EQ(events[0]["itemId"], "Coin");
    EXPECT_EQ(events[0]["amount"], 50.0);
    EXPECT_EQ(events[1]["itemId"], "Token");
    EXPECT_EQ(events[1]["amount"], 2.0);
    // Both amounts belong to one claim and therefore share an identifier.
    EXPECT_EQ(events[0]["transactionId"], events[1]["transactionId"]);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(events[0]["transactionId"].get<std::string>().rfind("DailyReward_0_", 0), 0u);

    // Paid once and kept: the file holds the doubled balance.
    Relaunch();
    // Read through the pointer that the relaunch has renewed, so this is the stored balance.
    EXPECT_EQ(settings->coins.Value(), 100);
    EXPECT_EQ(settings->dailyRewardIndex, 2);
}

TEST_F(DailyRewardTest, AHeroRewardUnlocksTheHeroEvenWithoutAHeroScreen) {
    settings->dailyRewardIndex = 2;
    const auto hero = data->ClaimRewardForDay(true);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->heroNameKey, "DAILY_HERO");
    EXPECT_TRUE(settings->heroList->IsHeroUnlocked(*hero));
    EXPECT_EQ(settings->coins.Value(), 0);
    const auto events = world.AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["itemId"], "DAILY_HERO");
    EXPECT_EQ(events.back()["itemType"], "Item");

    Relaunch();
    // The hero is looked up again by key, because the one returned by the claim dates from before
    // the relaunch.
    EXPECT_TRUE(settings->heroList->IsHeroUnlocked(*settings->heroList->GetHeroByKey("DAILY_HERO")));
}

TEST_F(DailyRewardTest, TheVipWindowOpensOneMoreVipLevelOnceADay) {
    const auto vip = world.Load<LevelGroupType>("Levels/VIP");
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->GetCurrentLevel(), 1);
    // The same window is used on both sides of the relaunch, whereas the level group is loaded
    // again after it.
    UI_VIPRewardCanvas window;
    window.ClaimReward();
    EXPECT_EQ(vip->GetCurrentLevel(), 2);
    // The claim also brings one token.
    EXPECT_EQ(settings->tokens.Value(), 1);
    window.ClaimReward();
    EXPECT_EQ(vip->GetCurrentLevel(), 2);

    On(2024, 5, 2);
    Relaunch();
    EXPECT_EQ(world.Load<LevelGroupType>("Levels/VIP")->GetCurrentLevel(), 2);
    window.ClaimReward();
    EXPECT_EQ(world.Load<LevelGroupType>("Levels/VIP")->GetCurrentLevel(), 3);
}

}  // namespace
