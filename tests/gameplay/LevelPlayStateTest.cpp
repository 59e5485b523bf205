/*
 * Checks how a level attempt is scored and ended: stars from the shots used, a win once the zombie
 * set is empty, a loss once the shots are gone, and the stored record and kill count that follow.
 * Each test builds a LevelFixture, which installs a new LevelPlayState as the shared instance,
 * connects counting listeners to its events and gives the zombies the set it watches. Start then
 * fixes the shot budget, UseBullet and KillAll play the attempt, and the CheckFor calls decide it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSubGroupData.h"
#include "foundation/VoidEvent.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "support/ProgressionWorld.h"

namespace {

using namespace Kestrune;
using TamberHelper::Events::VoidEvent;

struct Counter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    int raised = 0;
    void OnEventRaised(TamberHelper::Events::Void) override { ++raised; }
};

// A level of group Alpha (level 3) with a few zombies and the three events counted.
struct LevelFixture {
    // Members are built in this order: subGroup is loaded after progress exists, and state can
    // only refer to held once held is made.
    testing_support::ProgressionWorld progress;
    engine::World world;
    std::shared_ptr<LevelSubGroupData> subGroup = progress.Load<LevelSubGroupData>("Levels/Alpha_Sub1");
    std::shared_ptr<LevelPlayState> held = std::make_shared<LevelPlayState>();
    LevelPlayState& state = *held;
    Counter outOfAmmo, win, lose;
    std::vector<engine::GameObject*> zombies;

    explicit LevelFixture(int zombieCount = 2) {
        LevelPlayState::SetInstance(held);
        state.gameEventOutOfAmmo = std::make_shared<VoidEvent>();
        state.gameEventLevelWin = std::make_shared<VoidEvent>();
        state.gameEventLoseLose = std::make_shared<VoidEvent>();
        state.zombieRuntimeSet = std::make_shared<ZombieRuntimeSet>();
        state.gameEventOutOfAmmo->RegisterListener(&outOfAmmo);
        state.gameEventLevelWin->RegisterListener(&win);
        state.gameEventLoseLose->RegisterListener(&lose);
        for (int i = 0; i < zombieCount; ++i) {
            engine::GameObject* z = engine::GameObject::Create("zombie");
            // All zombies get the very set the state looks at, which is what ties their deaths to
            // CheckForWin.
            z->AddConfiguredComponent<ZombieRuntimeItem>(
                [&](ZombieRuntimeItem& item) { item.RuntimeSet = state.zombieRuntimeSet; });
            zombies.push_back(z);
        }
        GameManager::SetCurrentLevel(subGroup->levelGroup, "L03", 3, subGroup);
    }
    // The three-star limit comes before the two-star one. With the defaults 1 or 2 shots earn
    // three stars, 3 shots earn two and 4 or more earn one.
    void Start(int shots = 10, int star3 = 2, int star2 = 3) {
        state.InitForLevel(subGroup, shots, star3, star2);
    }
    void KillAll() {
        for (auto* z : zombies) engine::GameObject::Destroy(z);
        // No frame loop runs here, so the destroyed objects have to be torn down by hand before
        // the set can be empty.
        world.TearDownDestroyed();
        zombies.clear();
    }
    // Level 3 has its record at index 2, one less than its number.
    int Record() { return subGroup->levelGroup->GetLevelData(2).s; }
    void SetRecord(int stars) { subGroup->levelGroup->SetLevelData(2, {stars}); }
    int Kills() { return AchievementManager::GetSaveData()->GetZombieKillCount(); }
    ~LevelFixture() { LevelPlayState::SetInstance(nullptr); }
};

TEST(LevelPlayState, StarsFromTheShotsUsed) {
    // Budget 10 shots, three stars up to 2, two stars up to 3.
    const int expected[] = {3, 3, 2, 1, 1, 1, 1, 1, 1, 1};
    for (int shots = 1; shots <= 10; ++shots) {
        // A new fixture for each count, so every pass begins with a full budget and counters at
        // zero.
        LevelFixture f;
        f.Start();
        for (int i = 0; i < shots; ++i) f.state.UseBullet();
        EXPECT_EQ(f.state.GetStarCount(), expected[shots - 1]) << shots << " shots";
        EXPECT_EQ(f.outOfAmmo.raised, shots == 10 ? 1 : 0);
    }
    LevelFixture noThree;
    // With a three-star limit of 0 the first shot is already over it, but 1 shot is within the
    // two-star limit of 3, hence 2 stars.
    noThree.Start(10, 0, 3);
    noThree.state.UseBullet();
    EXPECT_EQ(noThree.state.CurrentStar3Count(), -1);
    EXPECT_EQ(noThree.state.GetStarCount(), 2);
}

TEST(LevelPlayState, WinIsDeclaredOnceTheZombieSetIsEmpty) {
    LevelFixture f;
    f.Start();
    f.state.UseBullet();
    EXPECT_FALSE(f.state.CheckForWin());
    f.KillAll();
    EXPECT_TRUE(f.state.CheckForWin());
    EXPECT_EQ(f.win.raised, 1);
    EXPECT_EQ(f.Record(), 3);
    EXPECT_EQ(f.Kills(), 2);  // a win reports every zombie of the level
    EXPECT_FALSE(f.state.CheckForLose(false));

    // The last shot raises out-of-ammo at once; its bullet still kills the last zombie: a win, no loss.
    LevelFixture last(1);
    // This fixture lives beside f and has replaced it as the shared instance, so f is not used
    // from here on.
    last.Start(1, 2, 3);
    last.state.UseBullet();
    EXPECT_EQ(last.outOfAmmo.raised, 1);
    EXPECT_FALSE(last.state.CheckForLose(true));  // the bullet still flies
    last.KillAll();
    EXPECT_TRUE(last.state.CheckForWin());
    // No shot is left and no bullet flies, yet after the win this is no loss.
    EXPECT_FALSE(last.state.CheckForLose(false));
    EXPECT_EQ(last.lose.raised, 0);
}

struct RecordCase {
    const char* name;
    int previous;
    int shotsUsed;
    bool skip;
    int starsShown;  // this play's stars; -1 when a skip won it
    int storedAfter;
};

TEST(LevelPlayState, RecordsAreKeptOrImproved) {
    const RecordCase cases[] = {
        {"replayed 3-star level finished with 2", 3, 3, false, 2, 3},
        {"record -1 finished with 1 star", -1, 5, false, 1, 1},
        {"airstrike on a 3-star level", 3, 1, true, -1, -1},
        {"first win", 0, 3, false, 2, 2},
    };
    for (const auto& c : cases) {
        LevelFixture f;
        // The record is set before Start because StartLevelStars has to report it as it was at the
        // beginning, even after the win has stored a new one.
        f.SetRecord(c.previous);
        f.Start();
        for (int i = 0; i < c.shotsUsed; ++i) f.state.UseBullet();
        // SkipUsed is static and reaches f.state through the shared instance. A skip stores -1
        // even over a record of 3, while a normal win keeps the higher value: 3 against 2 stays 3,
        // -1 against 1 becomes 1.
        if (c.skip) LevelPlayState::SkipUsed();
        f.KillAll();
        ASSERT_TRUE(f.state.CheckForWin()) << c.name;
        EXPECT_EQ(f.state.StartLevelStars(), c.previous) << c.name;
        EXPECT_EQ(f.Record(), c.storedAfter) << c.name;
        EXPECT_EQ(f.state.GetStarCount(), c.starsShown) << c.name;
    }
}

TEST(LevelPlayState, LossReportsOnlyTheZombiesKilledInThisAttempt) {
    LevelFixture f(3);
    f.Start(2, 2, 3);
    // One of three zombies dies before the loss, so the loss must report 1 and not 3. The pointer
    // stays in the list, so KillAll must not follow in this test.
    engine::GameObject::Destroy(f.zombies[0]);
    f.world.TearDownDestroyed();
    f.state.UseBullet();
    EXPECT_FALSE(f.state.CheckForLose(false));  // a shot left
    f.state.UseBullet();
    EXPECT_TRUE(f.state.CheckForLose(false));
    EXPECT_EQ(f.lose.raised, 1);
    EXPECT_EQ(f.Kills(), 1);
}

TEST(LevelPlayState, MissingZombieSetNeverWins) {
    LevelFixture f;
    // A missing set is not the same as an empty one: even with all zombies gone the check stays
    // false.
    f.state.zombieRuntimeSet.reset();
    f.Start();
    f.KillAll();
    EXPECT_FALSE(f.state.CheckForWin());
}

}  // namespace
