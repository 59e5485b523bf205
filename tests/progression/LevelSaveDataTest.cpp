/*
 * Checks the per-group level records, the achievement counters and the hero unlock record, mostly
 * by writing through one object and reading through a new one. The level tests also go beneath
 * LevelSaveData: StoredJson and StoreJson open the group's file directly, to compare the exact
 * text or to plant old, foreign or broken text before a record is constructed.
 */
#include "progression/AchievementsSaveData.h"
#include "progression/HeroSaveData.h"
#include "progression/LevelSaveData.h"

#include <gtest/gtest.h>

#include "progression/ObfuscatedSmFile.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

// Alpha has 20 levels and Beta 30 in the fixture catalogue.
class LevelSaveDataTest : public ::testing::Test {
protected:
    // Opens the file anew on each call, so it sees only what is on disk. A result of nullopt means
    // no level text was stored.
    std::optional<std::string> StoredJson(const std::string& group) {
        ObfuscatedSmFile f(group + "Data", world.folder.Path(), engine::FileSystem::Native());
        return f.GetString("LevelData", std::nullopt);
    }
    void StoreJson(const std::string& group, const std::string& json) {
        ObfuscatedSmFile f(group + "Data", world.folder.Path(), engine::FileSystem::Native());
        f.SetString("LevelData", json);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(f.Save());
    }
    static std::string Levels(std::initializer_list<int> s) {
        std::string out = "[";
        // The length exceeds 1 once an entry follows the bracket, which is when a comma is due:
        // {3, 2} gives [{"s":3},{"s":2}].
        for (int v : s) out += (out.size() > 1 ? ",{\"s\":" : "{\"s\":") + std::to_string(v) + "}";
        return out + "]";
    }

    testing_support::ProgressionWorld world;
};

TEST_F(LevelSaveDataTest, FreshGroupStartsAtLevelOneAndWritesNothing) {
    LevelSaveData data("Alpha");
    EXPECT_EQ(data.GetLevelCount(), 20);
    EXPECT_EQ(data.GetCurrentLevel(), 1);
    EXPECT_EQ(data.GetEarnedStarCount(), 0);
    EXPECT_EQ(StoredJson("Alpha"), std::nullopt);
}

TEST_F(LevelSaveDataTest, RecordsGiveCurrentLevelAndStarsAsCompactJson) {
    {
        LevelSaveData data("Alpha");
        const int results[] = {3, -1, 2};
        for (int i = 0; i < 3; ++i) data.SetLevelInfo(i, {results[i]});
        // Indexes count from 0 and levels from 1, so records at 0, 1 and 2 make level 4 current.
        // The -1 does not hold the player back, and it adds nothing to the stars: 3 + 2 = 5.
        EXPECT_EQ(data.GetCurrentLevel(), 4);
        EXPECT_EQ(data.GetEarnedStarCount(), 5);
    }
    // The text holds an entry for each of Alpha's 20 levels, with 0 for those not yet recorded.
    std::vector<int> expected(20, 0);
    expected[0] = 3, expected[1] = -1, expected[2] = 2;
    std::string levels = "[";
    for (size_t i = 0; i < expected.size(); ++i)
        levels += (i ? "," : "") + std::string("{\"s\":") + std::to_string(expected[i]) + "}";
    EXPECT_EQ(StoredJson("Alpha"), "{\"groupName\":\"Alpha\",\"levelInfo\":" + levels + "]}");

    LevelSaveData reloaded("Alpha");
    EXPECT_EQ(reloaded.GetLevelInfo(1).s, -1);
    EXPECT_EQ(reloaded.GetCurrentLevel(), 4);
}

TEST_F(LevelSaveDataTest, AllCompletedGivesTheLastLevelAndGrowthAfterAnUpdateOpensTheNext) {
    // Beta had 20 levels when these were stored; the catalogue now has 30.
    std::string twenty = "[";
    for (int i = 0; i < 20; ++i) twenty += (i ? "," : "") + std::string("{\"s\":1}");
    StoreJson("Beta", "{\"groupName\":\"Beta\",\"levelInfo\":" + twenty + "]}");
    LevelSaveData data("Beta");
    // With every stored entry recorded, the last of them stays current. The ten levels added to
    // the catalogue do not count until the record grows.
    EXPECT_EQ(data.GetCurrentLevel(), 20);
    EXPECT_EQ(data.GetLevelInfo(24).s, 0);
    // Writing index 24 extends the record and leaves 20 to 23 at 0. The first open index is then
    // 20, which is level 21, and the stars are 20 + 2 = 22.
    data.SetLevelInfo(24, {2});
    EXPECT_EQ(data.GetCurrentLevel(), 21);
    EXPECT_EQ(data.GetEarnedStarCount(), 22);
}

TEST_F(LevelSaveDataTest, BadIndexesChangeAndWriteNothing) {
    LevelSaveData data("Alpha");
    // Alpha accepts indexes 0 to 19, so 20 is the first one past the end. Reading outside the
    // range gives 0.
    for (int index : {-1, 20, 1000}) data.SetLevelInfo(index, {3});
    EXPECT_EQ(StoredJson("Alpha"), std::nullopt);
    EXPECT_EQ(data.GetLevelInfo(-1).s, 0);
    EXPECT_EQ(data.GetLevelInfo(20).s, 0);
}

TEST_F(LevelSaveDataTest, ForeignOrBrokenTextIsReplacedByAFreshRecord) {
    // The text is valid JSON but names another group, so its nine stars must not be credited to
    // Alpha.
    StoreJson("Alpha", "{\"groupName\":\"Beta\",\"levelInfo\":" + Levels({3, 3, 3}) + "}");
    EXPECT_EQ(LevelSaveData("Alpha").GetEarnedStarCount(), 0);

    StoreJson("Alpha", "{\"groupName\":\"Alpha\",\"levelInfo\":[{\"s\":3");
    engine::LogCapture log;
    LevelSaveData broken("Alpha");
    EXPECT_EQ(broken.GetEarnedStarCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Alpha' are not valid JSON"));

    // Members absent from the text keep the fresh record's values.
    StoreJson("Alpha", "{\"groupName\":\"Alpha\"}");
    LevelSaveData partial("Alpha");
    EXPECT_EQ(partial.GetCurrentLevel(), 1);
    // Index 19 is Alpha's last level and can be recorded although the stored text had no level
    // list.
    partial.SetLevelInfo(19, {1});
    EXPECT_EQ(partial.GetLevelInfo(19).s, 1);
}

TEST(AchievementsSaveData, CountersAddUpAndSurviveAReload) {
    testing_support::ProgressionWorld world;
    {
        AchievementsSaveData data("achievements");
        data.IncrementZombieKills(6);
        data.IncrementZombieKills(2);
        data.IncrementCoinsEarned(40);
        data.IncrementDaysPlayed();
        data.IncrementHeroCount();
        // The counters are saved explicitly, and the object goes out of scope before a new one
        // reads them back.
        data.Save();
    }
    AchievementsSaveData data("achievements");
    EXPECT_EQ(data.GetZombieKillCount(), 8);
    EXPECT_EQ(data.GetCoinsEarnedCount(), 40);
    EXPECT_EQ(data.GetDaysPlayedCount(), 1);
    EXPECT_EQ(data.GetHeroCount(), 1);
}

// UnlockHero also raises the achievement's hero count, so a repeated unlock has to be recognised
// or the count would reach 2.
TEST(HeroSaveData, UnlockingTwiceCountsOnce) {
    testing_support::ProgressionWorld world;
    HeroSaveData heroes("HeroData");
    EXPECT_FALSE(heroes.IsHeroUnlocked("HERO_X"));
    heroes.UnlockHero("HERO_X");
    heroes.UnlockHero("HERO_X");
    EXPECT_TRUE(heroes.IsHeroUnlocked("HERO_X"));
    EXPECT_EQ(AchievementManager::GetSaveData()->GetHeroCount(), 1);
}

}  // namespace
