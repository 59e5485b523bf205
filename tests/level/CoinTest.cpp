#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "engine/render/Animator.h"
#include "gameplay/ZombieWorld.h"
#include "level/Coin.h"
#include "level/CoinRuntimeItem.h"

namespace Kestrune::test {
namespace {

using CoinTest = ZombieWorld;

engine::Vec2 Velocity(CoinRuntimeItem* item) {
    return item->gameObject()->GetComponent<engine::Rigidbody2D>()->velocity();
}

// Spills share a shape: how many, from where, and the push each coin must get
// (coins weigh one unit, so a coin's velocity is its impulse).
struct SpillCase {
    const char* name;
    bool cone;
    int count;
    engine::Vec2 direction;
    float a0, a1, b0, b1;  // force range, then up-force or angle range
    float minVx, maxVx, minVy, maxVy;
};

class CoinSpill : public CoinTest, public ::testing::WithParamInterface<SpillCase> {};

TEST_P(CoinSpill, SpillsTheCountWithItsPushes) {
    const SpillCase& c = GetParam();
    const engine::Vec2 at{1, 2};
    if (c.cone) {
        Coin::SpawnCoinsCone(c.count, at, c.direction, c.a0, c.a1, c.b0, c.b1);
    } else {
        Coin::SpawnCoins(c.count, at, c.direction, c.a0, c.a1, c.b0, c.b1);
    }
    ASSERT_EQ(coins->Items.size(), static_cast<size_t>(std::max(c.count, 0)));
    EXPECT_NE(Coin::coinPrefab, nullptr);  // looked up even for an empty spill
    EXPECT_EQ(Played("CoinSpawn"), std::max(c.count, 0));
    for (auto* item : coins->Items) {
        EXPECT_EQ(item->transform()->position(), at);
        engine::Vec2 v = Velocity(item);
        EXPECT_GE(v.x, c.minVx - 1e-4f);
        EXPECT_LE(v.x, c.maxVx + 1e-4f);
        EXPECT_GE(v.y, c.minVy - 1e-4f);
        EXPECT_LE(v.y, c.maxVy + 1e-4f);
        EXPECT_FALSE(item->gameObject()->GetComponent<Coin>()->IsFlat());
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, CoinSpill,
                         ::testing::Values(
                             // A head kill: straight up, no sideways push.
                             SpillCase{"HeadKill", false, 3, {1, 0}, 0, 0, 3, 10, 0, 0, 3, 10},
                             // A body kill to the right: coins fly back left and up.
                             SpillCase{"BodyKill", false, 2, {-1, 0}, 1, 4, 3, 6, -4, -1, 3, 6},
                             // A balloon: up within 15 degrees either side.
                             SpillCase{"Balloon", true, 6, {0, 1}, 2, 6, -15, 15, -1.56f, 1.56f, 1.93f, 6},
                             // A jackpot hit by a blast (zero normal): no push at all.
                             SpillCase{"BlastJackpot", true, 4, {0, 0}, 2, 6, -15, 15, 0, 0, 0, 0},
                             SpillCase{"None", false, 0, {1, 0}, 1, 4, 3, 6, 0, 0, 0, 0},
                             SpillCase{"Negative", true, -2, {0, 1}, 2, 6, -15, 15, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinTest, DespawnedCoinsLeaveTheSetAndGoBackToThePool) {
    Coin::SpawnCoins(3, {0, 1}, {1, 0}, 1, 2, 3, 4);
    ASSERT_EQ(coins->Items.size(), 3u);
    std::vector<Coin*> told;
    Coin::onDespawned.Connect([&](Coin* c) { told.push_back(c); });
    Coin* first = coins->Items[0]->gameObject()->GetComponent<Coin>();
    const int freeBefore = engine::ObjectPool::FreeCount(Coin::coinPrefab);
    first->DeSpawnCoin();
    EXPECT_EQ(coins->Items.size(), 2u);
    EXPECT_EQ(told, std::vector<Coin*>{first});
    EXPECT_EQ(engine::ObjectPool::FreeCount(Coin::coinPrefab), freeBefore + 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());

    // A level clean-up takes the rest; a new spill reuses a released coin, spinning again.
    engine::ObjectPool::ReleaseAll();
    EXPECT_TRUE(coins->Items.empty());
    Coin::SpawnCoins(1, {0, 1}, {1, 0}, 0, 0, 0, 0);
    ASSERT_EQ(coins->Items.size(), 1u);
    EXPECT_EQ(engine::ObjectPool::SpawnedCount(Coin::coinPrefab), 1);
}

TEST_F(CoinTest, LiesFlatOnlyOnceSlow) {
    Coin::SpawnCoins(1, {0, 3}, {1, 0}, 0, 0, 0, 0);
    auto* coin = coins->Items[0]->gameObject()->GetComponent<Coin>();
    auto* body = coin->gameObject()->GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({0.9f, 0});  // squared 0.81
    coin->CheckIfTimeToStop();
    EXPECT_FALSE(coin->IsFlat());
    body->SetVelocity({0.8f, 0.2f});  // squared 0.68
    coin->CheckIfTimeToStop();
    EXPECT_TRUE(coin->IsFlat());
}

// The shipped spin calls CheckIfTimeToStop once a cycle: a coin at rest on the
// floor lies flat within one spin, a falling one keeps spinning, and a coin
// reused from the pool spins again, standing up.
TEST_F(CoinTest, SpinCycleLaysSlowCoinsFlat) {
    engine::LogCapture log;
    Coin::SpawnCoins(1, {0, 0.25f}, {0, 0}, 0, 0, 0, 0);
    Coin::SpawnCoins(1, {3, 60}, {0, 0}, 0, 0, 0, 0);
    ASSERT_EQ(coins->Items.size(), 2u);
    auto* resting = coins->Items[0]->gameObject()->GetComponent<Coin>();
    auto* falling = coins->Items[1]->gameObject()->GetComponent<Coin>();
    auto* restingAnimator = resting->gameObject()->GetComponent<engine::Animator>();
    auto* fallingAnimator = falling->gameObject()->GetComponent<engine::Animator>();
    ASSERT_TRUE(restingAnimator && fallingAnimator);
    EXPECT_EQ(restingAnimator->CurrentStateName(), Coin::COIN_ANIMATION);
    const float spin = restingAnimator->CurrentStateLength();
    ASSERT_GT(spin, 0.0f);

    Frames(static_cast<int>(spin / 0.02f) + 3);
    EXPECT_TRUE(resting->IsFlat());
    EXPECT_FALSE(falling->IsFlat());
    Frames(1);
    EXPECT_EQ(restingAnimator->CurrentStateName(), "CoinFlat");
    EXPECT_EQ(fallingAnimator->CurrentStateName(), Coin::COIN_ANIMATION);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "animation event"));

    Frames(30);  // the flat pose settles
    engine::Transform* drawn = resting->transform()->Find("Sprite");
    ASSERT_NE(drawn, nullptr);
    EXPECT_LT(drawn->localScale().y, 0.5f);
    engine::ObjectPool::ReleaseAll();
    Coin::SpawnCoins(1, {0, 3}, {0, 0}, 0, 0, 0, 0);
    ASSERT_EQ(coins->Items.size(), 1u);
    auto* reused = coins->Items[0]->gameObject()->GetComponent<engine::Animator>();
    Frames(1);
    EXPECT_EQ(reused->CurrentStateName(), Coin::COIN_ANIMATION);
    EXPECT_EQ(reused->transform()->Find("Sprite")->localScale().y, 1.0f);
}

TEST_F(CoinTest, WallContactsClinkOnlyAboveTheSpeedThreshold) {
    Coin::SpawnCoins(1, {0, 3}, {1, 0}, 0, 0, 0, 0);
    auto* coin = coins->Items[0]->gameObject()->GetComponent<Coin>();
    auto* body = coin->gameObject()->GetComponent<engine::Rigidbody2D>();
    engine::GameObject* wall = engine::GameObject::Create("Wall", level);
    wall->SetLayer(engine::LayerMask::NameToLayer("Wall"));
    engine::GameObject* balloon = engine::GameObject::Create("Balloon", level);
    balloon->SetLayer(engine::LayerMask::NameToLayer("Balloon"));
    auto touch = [&](engine::GameObject* other, engine::Vec2 velocity) {
        body->SetVelocity(velocity);
        engine::Collision2D contact;
        contact.gameObject = other;
        coin->OnCollisionEnter2D(contact);
        return Played("CoinClink");
    };
    EXPECT_EQ(touch(wall, {0.6f, 0}), 0);     // rolling along the floor: squared 0.36
    EXPECT_EQ(touch(balloon, {3, 0}), 0);     // not a wall
    EXPECT_EQ(touch(wall, {0.5f, 0.5f}), 1);  // squared 0.5
}

TEST_F(CoinTest, FallingCoinsLandOnTheFloor) {
    Coin::SpawnCoins(5, {0, 2}, {1, 0}, 1, 2, 1, 2);
    Frames(250);
    for (auto* item : coins->Items) {
        EXPECT_NEAR(item->transform()->position().y, 0.25f, 0.1f);
        EXPECT_LT(Velocity(item).SqrLength(), Coin::GoFlatSqrMag);
    }
}

}  // namespace
}  // namespace Kestrune::test
