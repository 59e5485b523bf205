/*
 * Checks which placement follows a won level: an ad by default, or the news that this win opens
 * another group. The fixture builds a banner for each group and a LevelCompletePlacement that
 * shares the same manager and banner set. A test saves stars first, then reports a win whose stars
 * are not saved yet, and asks for the next placement.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupBannerRuntimeSet.h"
#include "flow/LevelGroupManager.h"
#include "support/ProgressionWorld.h"

namespace {

using namespace Kestrune;

// Member order matters: the groups are loaded through `progress`, which must be built before them.
struct PlacementFixture {
    testing_support::ProgressionWorld progress;
    engine::World world;
    std::shared_ptr<LevelGroupManager> groups = progress.Load<LevelGroupManager>("Levels/_LevelGroupManager");
    std::shared_ptr<LevelGroupBannerRuntimeSet> banners = std::make_shared<LevelGroupBannerRuntimeSet>();
    LevelCompletePlacement* placement = nullptr;

    PlacementFixture() {
        for (const auto& g : groups->levelGroups) {
            engine::GameObject::Create("Banner " + g.groupType->groupName)
                ->AddConfiguredComponent<LevelGroupBannerRuntimeItem>([&](LevelGroupBannerRuntimeItem& b) {
                    b.RuntimeSet = banners;
                    b.levelGroupType = g.groupType;
                });
        }
        placement = engine::GameObject::Create("Placement")
                        ->AddConfiguredComponent<LevelCompletePlacement>([&](LevelCompletePlacement& p) {
                            p.levelGroupManager = groups;
                            p.levelGroupBannerRuntimeSet = banners;
                        });
    }
    void EarnStars(int stars) {
        auto alpha = groups->levelGroups.front().groupType;
        // Spreads the stars three to a level from index 0: 28 becomes nine levels with 3 and one
        // with 1. Calling it again rewrites those levels.
        for (int i = 0; stars > 0; ++i, stars -= 3) alpha->SetLevelData(i, {std::min(stars, 3)});
    }
};

TEST(LevelCompletePlacement, AnnouncesAGroupThatThisWinOpens) {
    PlacementFixture f;
    EXPECT_EQ(LevelCompletePlacement::instance(), f.placement);
    EXPECT_EQ(f.placement->GetNextPlacementType().PlacementType, LevelCompletePlacementType::PLACEMENT_AD);

    // 28 stars so far; the group "Beta" opens at 30.
    f.EarnStars(28);
    // The stars of this win are passed in, not saved: 28 + 1 = 29 stays below 30, while the 2 in
    // the next call reach it exactly.
    f.placement->LevelCompleteBeforeSavingStars(1);
    EXPECT_EQ(f.placement->GetNextPlacementType().PlacementType, LevelCompletePlacementType::PLACEMENT_AD);
    f.placement->LevelCompleteBeforeSavingStars(2);
    LevelCompletePlacementType next = f.placement->GetNextPlacementType();
    EXPECT_EQ(next.PlacementType, LevelCompletePlacementType::NEW_LEVELS_AVAILABLE);
    ASSERT_TRUE(next.LevelGroupType);
    EXPECT_EQ(next.LevelGroupType->groupName, "Beta");
    EXPECT_EQ(f.placement->GetNextPlacementType().LevelGroupType, next.LevelGroupType);  // it stays pending

    // Asking for the placement leaves it pending, so it takes this call to bring the ad back.
    f.placement->ConsumePlacements();
    EXPECT_EQ(f.placement->GetNextPlacementType().PlacementType, LevelCompletePlacementType::PLACEMENT_AD);

    // A group already open is not announced again.
    f.EarnStars(31);
    // With 31 saved, Beta was open before this win; going to 34 crosses no threshold.
    f.placement->LevelCompleteBeforeSavingStars(3);
    EXPECT_EQ(f.placement->GetNextPlacementType().PlacementType, LevelCompletePlacementType::PLACEMENT_AD);
}

}  // namespace
