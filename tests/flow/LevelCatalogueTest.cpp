/*
 * Checks how levels, groups and sub-groups are looked up, and how saved results turn into stars,
 * current levels, unlocks and leaderboard posts. The fixture loads one group manager from a
 * ProgressionWorld and keeps its first three groups, so tests write results through a group and
 * read totals back through the manager. LevelOrder is asked by group name, apart from the manager.
 * The last test uses the shipped resource root instead and checks that the level lists, the groups
 * and their sub-groups agree with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/LevelGroupManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelOrder.h"
#include "support/ProgressionWorld.h"

using namespace Kestrune;

namespace {

// The groups are taken by position, so the tests rely on the catalogue listing Alpha, Beta and VIP
// in that order.
class LevelCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = world.Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
        ASSERT_NE(manager, nullptr);
        alpha = manager->levelGroups[0].groupType;
        beta = manager->levelGroups[1].groupType;
        vip = manager->levelGroups[2].groupType;
    }
    // Writes one result per value from level index 0 upwards; levels past the end of the list keep
    // what they had.
    void Results(LevelGroupType& group, std::initializer_list<int> s) {
        int i = 0;
        for (int v : s) group.SetLevelData(i++, {v});
    }

    testing_support::ProgressionWorld world;
    std::shared_ptr<LevelGroupManager> manager;
    std::shared_ptr<LevelGroupType> alpha, beta, vip;
};

TEST_F(LevelCatalogueTest, LevelOrderAnswersByGroupName) {
    EXPECT_EQ(LevelOrder::GetLevelCount("Alpha"), 20);
    EXPECT_EQ(LevelOrder::GetLevelName("Beta", 0), "B01");
    // Indices start at 0 and Beta's list ends at 29, so 30 is the first index without a name.
    EXPECT_EQ(LevelOrder::GetLevelName("Beta", 30), std::nullopt);
    EXPECT_EQ(LevelOrder::GetLevelCount("alpha"), 0);  // case matters
    EXPECT_EQ(LevelOrder::GetLevelName("Nowhere", 0), std::nullopt);
    EXPECT_EQ(alpha->GetLevelCount(), 20);
}

TEST_F(LevelCatalogueTest, SubGroupLookupByLevelIndex) {
    struct Case {
        const char* group;
        // Zero-based, so Alpha's 20 levels split into 0 to 9 and 10 to 19; the cases sit on both
        // sides of each border.
        int index;
        const char* tiles;  // null: no sub-group
    } cases[] = {{"Alpha", 0, "Tiles/Alpha1"},  {"Alpha", 9, "Tiles/Alpha1"}, {"Alpha", 10, "Tiles/Alpha2"},
                 {"Alpha", 19, "Tiles/Alpha2"}, {"Alpha", 20, nullptr},       {"Alpha", -1, nullptr},
                 {"Nowhere", 0, nullptr}};
    for (const auto& c : cases) {
        auto sub = manager->FindLevelSubGroupData(c.group, c.index);
        if (c.tiles) {
            ASSERT_NE(sub, nullptr) << c.group << " " << c.index;
            EXPECT_EQ(sub->blockType.resourceName, c.tiles);
            EXPECT_EQ(sub->levelGroup, alpha);
        } else {
            EXPECT_EQ(sub, nullptr) << c.group << " " << c.index;
        }
    }
}

TEST_F(LevelCatalogueTest, StarsCurrentLevelAndUnlockThresholds) {
    Results(*alpha, {3, 2, -1, 0, 0});
    EXPECT_EQ(alpha->GetEarnedStarCount(), 5);
    // Current levels count from 1: index 3 is the first entry holding 0, which makes level 4. The
    // -1 before it is passed over, and it takes nothing from the sum 3 + 2 = 5.
    EXPECT_EQ(alpha->GetCurrentLevel(), 4);
    EXPECT_EQ(alpha->GetLevelData(99).s, 0);

    // Beta opens at 30 stars over all groups.
    for (int i = 0; i < 8; ++i) alpha->SetLevelData(3 + i, {3});  // 5 + 24 = 29
    EXPECT_EQ(manager->GetTotalStarCount(), 29);
    EXPECT_FALSE(manager->IsGroupUnlocked(*beta));
    EXPECT_TRUE(manager->IsGroupUnlocked(*alpha));
    // The loop above filled indices 3 to 10, so index 11 adds a fresh star: 29 + 1 = 30. Reaching
    // the threshold exactly is enough to open the group.
    alpha->SetLevelData(11, {1});
    EXPECT_TRUE(manager->IsGroupUnlocked(*beta));
}

TEST_F(LevelCatalogueTest, AllLevelsWonGivesTheLastAsCurrent) {
    for (int i = 0; i < 30; ++i) beta->SetLevelData(i, {1});
    EXPECT_EQ(beta->GetCurrentLevel(), 30);
}

TEST_F(LevelCatalogueTest, VipCurrentLevelFollowsTheSettings) {
    GameSettings::Init();
    Results(*vip, {3, 3, 3});
    // Three wins would put a group judged by its results at level 4, so the answer 1 shows that
    // these results are not consulted.
    EXPECT_EQ(vip->GetCurrentLevel(), 1);
    GameSettings::Instance()->vipCurrentLevel = 4;
    EXPECT_EQ(vip->GetCurrentLevel(), 4);
}

TEST_F(LevelCatalogueTest, LeaderboardGetsOnePostPerScorePerLaunch) {
    Results(*alpha, {2});
    alpha->PostToLeaderboard();  // signed out: nothing
    EXPECT_EQ(world.games->ScoreReports("board_Alpha"), 0);

    world.SignIn();
    alpha->PostToLeaderboard();
    alpha->PostToLeaderboard();
    // The signed-out call must not mark the count as posted, or the first call after signing in
    // would send nothing. The second call repeats the same count and adds no report.
    EXPECT_EQ(world.games->ScoreReports("board_Alpha"), 1);
    alpha->SetLevelData(1, {3});
    alpha->PostToLeaderboard();
    EXPECT_EQ(world.games->ScoreReports("board_Alpha"), 2);
    // The score is the group's star sum, here 2 + 3.
    EXPECT_EQ(world.games->BestScore("board_Alpha"), 5);

    // A new launch posts the same count once more.
    world.Relaunch();
    auto again = world.Load<LevelGroupType>("Levels/Alpha");
    again->PostToLeaderboard();
    again->PostToLeaderboard();
    EXPECT_EQ(world.games->ScoreReports("board_Alpha"), 3);
}

// Every shipped level lies in exactly one sub-group, and every sub-group covers
// only levels that exist: a group without levels yet has no sub-groups.
TEST(ShippedCatalogue, SubGroupsCoverExactlyTheShippedLevels) {
    testing_support::ProgressionWorld world(engine::ResourceStore::DefaultRoot().string());
    auto manager = world.Load<LevelGroupManager>(LevelGroupManager::RESOURCE_PATH);
    ASSERT_NE(manager, nullptr);
    bool vip = false, balloon = false;
    for (const auto& group : manager->levelGroups) {
        ASSERT_NE(group.groupType, nullptr);
        const std::string& name = group.groupType->groupName;
        vip |= name == "VIP";
        balloon |= name == "Balloon";
        EXPECT_NE(LevelOrder::GetLevelDataGroup(name), nullptr) << name;
        // Sub-groups count levels from 1 and must follow each other without gap or overlap. With 1
        // to 10 and 11 to 20, this goes 1, 11, 21, and 20 is compared with the level count.
        // Without sub-groups it stays 1, so the count must be 0.
        int next = 1;
        for (const auto& sub : group.subgroups) {
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->startLevel, next) << name;
            EXPECT_GE(sub->endLevel, sub->startLevel) << name;
            EXPECT_EQ(sub->levelGroup, group.groupType) << name;
            next = sub->endLevel + 1;
        }
        EXPECT_EQ(next - 1, LevelOrder::GetLevelCount(name))
            << name << ": the sub-groups end at level " << next - 1 << " but the group has "
            << LevelOrder::GetLevelCount(name) << " levels";
        // The lookup takes a zero-based index while the sub-group limits start at 1, so an
        // off-by-one between the two shows up here.
        for (int level = 0; level < LevelOrder::GetLevelCount(name); ++level)
            EXPECT_NE(manager->FindLevelSubGroupData(name, level), nullptr) << name << " level " << level + 1;
    }
    EXPECT_TRUE(vip && balloon);
    // A level list without a group would hold levels no menu can reach.
    auto order = world.Load<LevelOrder>("Levels/_LevelOrder");
    ASSERT_NE(order, nullptr);
    for (const auto& listed : order->_levelDataGroup) {
        const bool known =
            std::any_of(manager->levelGroups.begin(), manager->levelGroups.end(),
                        [&](const auto& g) { return g.groupType && g.groupType->groupName == listed.name; });
        EXPECT_TRUE(known) << "'" << listed.name << "' has levels but no group in the level group manager";
    }

    GameSettings::Init();
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_NE(GameSettings::Instance()->CurrentHero(), nullptr);
    EXPECT_NE(GameSettings::Instance()->coins.Variable, nullptr);
    EXPECT_NE(GooglePlayManager::instance(), nullptr);
}

}  // namespace
