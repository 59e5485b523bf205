/*
 * Checks which heroes can be unlocked, what each purchase type costs and how heroes are looked up
 * and ordered. The fixture starts the settings in a fresh world, and the tests pay through the
 * settings' balances while unlocking through the hero list. A refusal shows up as a false result,
 * with balances, counts and analytics checked afterwards.
 */
#include "progression/HeroList.h"

#include <gtest/gtest.h>

#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

class HeroListTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::Init();
        settings = GameSettings::Instance();
        ASSERT_NE(settings, nullptr);
        // A plain pointer to the list that the settings own. After a relaunch the tests go back to
        // GameSettings::Instance() instead of using it.
        heroes = settings->heroList.get();
    }
    // GetHeroByKey returns null for an unknown key, so use this only with keys that are in the
    // list.
    HeroType& Hero(const char* key) { return *heroes->GetHeroByKey(key); }

    testing_support::ProgressionWorld world;
    GameSettings* settings = nullptr;
    HeroList* heroes = nullptr;
};

// The price depends on how many coin heroes were bought before, not on which one is chosen. The
// 3500 coins cover 500 + 1000 + 2000 exactly; after that the cost is -1 and even 10000 coins buy
// nothing.
TEST_F(HeroListTest, CoinUnlocksWalkThePriceListThenStop) {
    settings->IncrementCoins(3500, false);
    EXPECT_EQ(heroes->GetCurrentCoinCost(), 500);
    const char* order[] = {"COIN_C", "COIN_A", "COIN_D"};
    const int prices[] = {500, 1000, 2000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(heroes->GetCurrentCoinCost(), prices[i]);
        EXPECT_TRUE(heroes->UnlockHero(Hero(order[i])));
    }
    EXPECT_EQ(settings->coins.Value(), 0);  // exactly the price of the last one was left
    EXPECT_EQ(heroes->GetCurrentCoinCost(), -1);
    settings->IncrementCoins(10000, false);
    EXPECT_FALSE(heroes->UnlockHero(Hero("COIN_B")));
    EXPECT_EQ(settings->coins.Value(), 10000);
}

TEST_F(HeroListTest, UnlockRulesByPurchaseType) {
    EXPECT_TRUE(heroes->IsHeroUnlocked(Hero("FREE_1")));
    EXPECT_FALSE(heroes->UnlockHero(Hero("FREE_1")));
    EXPECT_FALSE(heroes->UnlockHero(Hero("COIN_A")));  // 0 coins
    EXPECT_FALSE(heroes->UnlockHero(Hero("AWARD_HERO")));

    // 29 tokens are one short of the price of 30, which pins the boundary: the exact price is
    // enough.
    settings->IncrementTokens(29);
    EXPECT_FALSE(heroes->UnlockHero(Hero("TOKEN_HERO")));
    settings->IncrementTokens(1);
    EXPECT_TRUE(heroes->UnlockHero(Hero("TOKEN_HERO")));
    EXPECT_EQ(settings->tokens.Value(), 0);
    EXPECT_FALSE(heroes->UnlockHero(Hero("TOKEN_HERO")));

    // Succeeds with both balances at 0, so this purchase type asks for no payment here.
    EXPECT_TRUE(heroes->UnlockHero(Hero("DAILY_HERO")));
    // The list counts FREE_1, which nobody had to unlock, while the achievement counts only the
    // two unlocks made.
    EXPECT_EQ(heroes->GetHeroesUnlockedCount(), 3);
    EXPECT_EQ(AchievementManager::GetSaveData()->GetHeroCount(), 2);

    const auto events = world.AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "hero_unlocked");
    EXPECT_EQ(events[1]["hero_count"], 3);
    EXPECT_EQ(events[1]["hero_key"], "DAILY_HERO");

    // Unlocks are on disk; the balances wait for the settings save.
    world.Relaunch();
    GameSettings::Init();
    EXPECT_TRUE(GameSettings::Instance()->heroList->IsHeroUnlocked(
        *GameSettings::Instance()->heroList->GetHeroByKey("TOKEN_HERO")));
}

TEST_F(HeroListTest, DisplayOrderIsTheOrderFieldNotTheArray) {
    ASSERT_EQ(heroes->heroTypes.back()->heroNameKey, "FREE_1");
    EXPECT_EQ(heroes->GetHeroAtIndex(0)->heroNameKey, "FREE_1");
    // Eight heroes give positions 0 to 7, and the first position past the end returns null.
    EXPECT_EQ(heroes->GetHeroAtIndex(7)->heroNameKey, "AWARD_HERO");
    EXPECT_EQ(heroes->GetHeroAtIndex(8), nullptr);
    EXPECT_EQ(heroes->GetHeroByKey("NOBODY"), nullptr);
    HeroType::SetNameLookup([](const std::string&) { return std::nullopt; });
    EXPECT_EQ(Hero("COIN_A").HeroName(), std::nullopt);
}

}  // namespace
