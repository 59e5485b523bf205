/*
 * These tests put level blocks into a small simulated world, strike them by calling BulletEnter
 * directly instead of firing bullets, and step frames of 0.02 s to see the outcome. Effects are
 * read back from played sounds, shown sprites, body velocities and the shared coin set. A broken
 * block is destroyed a little after the hit, so the tests watch it through an engine::Ref, which
 * turns false once the object is gone. Health, coin counts and similar fields are set before the
 * first frame that follows. The ammo block test at the end loads a whole level through
 * LevelSession, because the block hands its ammo to the hero.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/LevelSession.h"
#include "gameplay/Hero.h"
#include "gameplay/ZombieWorld.h"
#include "level/AmmoBlock.h"
#include "level/BreakableCrate.h"
#include "level/CoinRuntimeItem.h"
#include "level/ExplodingBarrel.h"
#include "level/JackpotBlock.h"
#include "level/LevelManager.h"
#include "level/NumberBlock.h"
#include "level/NumberLabel.h"
#include "level/PhysicsBlock.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using engine::Vec2;

class Blocks : public test::ZombieWorld {
protected:
    // Gives null both when the object can't be made and when it lacks a T, so callers assert the
    // result before using it.
    template <typename T>
    T* Place(const std::string& path, Vec2 at) {
        GameObject* g = Instantiate(path, at);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // Returns the raw sprite pointer so that tests compare identity: two different sprites with
    // the same picture would not match.
    static const engine::Sprite* Shown(engine::SpriteRenderer* r) { return r ? r->sprite.get() : nullptr; }
};

TEST_F(Blocks, APhysicsBlockIsShovedAtTheHitAndLandsQuietlyAtFirst) {
    // Dropped from 1.5 units: it lands within the quiet first 0.8 s.
    auto* box = Place<PhysicsBlock>("LevelObjects/MetalBox", {0, 2});
    ASSERT_TRUE(box);
    Frames(30);
    EXPECT_EQ(Played("Thud"), 0);
    // The first 30 frames are 0.6 s, inside the quiet time; these 15 bring the total to 0.9 s,
    // just past its 0.8 s end.
    Frames(15);
    EXPECT_FALSE(box->BounceSoundsQuiet());

    auto* body = box->gameObject()->GetComponent<engine::Rigidbody2D>();
    const float mass = body->mass;
    // Struck from the left, above its centre: pushed right and turned.
    EXPECT_EQ(box->BulletEnter(nullptr, body->position() + Vec2{-0.5f, 0.3f}, {1, 0}, 1, 20, {-1, 0}), 1);
    // The speed argument, 20, acts as an impulse, so a heavier box moves off more slowly. No frame
    // runs between the hit and this check, so gravity and contacts can't blur the value.
    EXPECT_NEAR(body->velocity().x, 20 / mass, 1e-3f);
    EXPECT_NE(body->angularVelocity(), 0.0f);
    EXPECT_EQ(Played("Ricochet"), 1) << "its hit sound";
    // Lifted and dropped again, it lands audibly now.
    body->SetPosition({3, 2});
    // Clears what is left of the shove, so the box falls from rest.
    body->SetVelocity({});
    Frames(60);
    EXPECT_GE(Played("Thud"), 1);
}

TEST_F(Blocks, ACrateShotFromTheLeftBurstsIntoPiecesThatFlyRightAndVanish) {
    auto* crate = Place<BreakableCrate>("LevelObjects/BreakableCrate", {0, 0.5f});
    ASSERT_TRUE(crate);
    Frames(5);
    ASSERT_EQ(crate->breakObjects.size(), 4u);
    for (const auto& piece : crate->breakObjects) EXPECT_FALSE(piece->gameObject()->activeSelf());

    const Vec2 hit = crate->transform()->position() + Vec2{-0.5f, 0};
    // The crate breaks within this call. The pieces must keep this push to the right, although the
    // second call pushes left with more force and damage.
    crate->BulletEnter(nullptr, hit, {1, 0}, 1, 20, {-1, 0});
    // A blast in the same frame finds the crate already broken.
    crate->BulletEnter(nullptr, hit, {-1, 0}, 1, 50, {});
    // The crate and its own list are gone after the next frame, so the handles are copied out
    // first; they still tell which pieces exist.
    std::vector<engine::Ref<engine::Rigidbody2D>> pieces = crate->breakObjects;
    const engine::Ref<BreakableCrate> whole(crate);
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->gameObject()->activeSelf());
        EXPECT_EQ(piece->transform()->parent(), nullptr) << "detached from the crate";
        EXPECT_GT(piece->velocity().x, 0.0f);
    }
    EXPECT_EQ(Played("Ricochet"), 0) << "no hit sound on a break";
    Frames(1);
    EXPECT_FALSE(whole);
    // Exactly one break sound for two hits shows that the second did not break the crate again.
    EXPECT_EQ(Played("CrateBreak"), 1);
    // With the frame above this makes 41 frames, or 0.82 s, since the break; the next 25 bring it
    // to 1.32 s, by which time the pieces must be gone.
    Frames(40);
    for (const auto& piece : pieces) EXPECT_TRUE(piece) << "still shrinking";
    Frames(25);  // about a second after the break
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
}

// A number block shows its health, flashes when hit, and breaks at 0.
struct NumberCase {
    const char* name;
    int health;
    // Must be as long as shownAfter, since the test reads both with the same index.
    std::vector<int> hits;        // damage of each hit, a few frames apart
    std::vector<int> shownAfter;  // the number shown after each hit; 0 once broken
};

class NumberBlocks : public Blocks, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberBlocks, CountDownAndBreak) {
    const NumberCase& c = GetParam();
    auto* block = Place<NumberBlock>("LevelObjects/NumberBlock", {0, 3});
    ASSERT_TRUE(block);
    block->health = c.health;
    Frames(1);
    engine::SpriteRenderer* face = block->spriteRenderer.Get();
    // Sprite k stands for the number k + 1. The result is -1 while the face shows something else,
    // such as the hit sprite.
    auto numberShown = [&] {
        for (size_t k = 0; k < block->normalSprites.size(); ++k)
            if (Shown(face) == block->normalSprites[k].get()) return static_cast<int>(k) + 1;
        return -1;
    };
    EXPECT_EQ(numberShown(), std::min(c.health, 9));
    engine::Ref<NumberBlock> alive(block);
    for (size_t i = 0; i < c.hits.size(); ++i) {
        // Stops the test before the raw block pointer is used on a block that broke too early.
        ASSERT_TRUE(alive) << "hit " << i;
        EXPECT_EQ(block->BulletEnter(nullptr, {}, {}, c.hits[i], 20, {}), 1);
        if (c.shownAfter[i] > 0) {
            // Two frames are 0.04 s, still within the hit look; five more make 0.14 s, when the
            // number must be back.
            Frames(2);
            EXPECT_EQ(Shown(face), block->hitSprite.get()) << "flashing after hit " << i;
            Frames(5);  // past the 0.1 s of the hit look
            EXPECT_EQ(numberShown(), c.shownAfter[i]) << "after hit " << i;
        } else {
            Frames(1);
            EXPECT_FALSE(alive) << "broken by hit " << i;
            EXPECT_TRUE(level->FindDescendant("NumberBlockBreak")) << "its break effect";
        }
    }
}

// A health of 12 shows 9, and after one hit the remaining 11 still shows 9. A hit of 5 on a health
// of 2 simply breaks the block.
INSTANTIATE_TEST_SUITE_P(Health, NumberBlocks,
                         ::testing::Values(NumberCase{"ThreeHitsOfOne", 3, {1, 1, 1}, {2, 1, 0}},
                                           NumberCase{"OneBigHit", 2, {5}, {0}},
                                           NumberCase{"MoreThanItsSpritesShowsTheLast", 12, {1}, {9}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A jackpot block spills minCoins..maxCoins-1 coins a hit until its health runs out.
struct JackpotCase {
    const char* name;
    // maxCoins itself is left out, so 2 and 5 give 2 to 4 coins, but equal bounds give exactly
    // that count.
    int minCoins, maxCoins;
    std::set<int> allowed;
};

class Jackpots : public Blocks, public ::testing::WithParamInterface<JackpotCase> {};

TEST_P(Jackpots, SpillCoinsOnEveryHitUntilSpent) {
    const JackpotCase& c = GetParam();
    auto* block = Place<JackpotBlock>("LevelObjects/JackpotBlock", {0, 6});
    ASSERT_TRUE(block);
    block->minCoins = c.minCoins;
    block->maxCoins = c.maxCoins;
    // Enough for 25 hits of 1 with 5 left over, which the final hit of 5 uses up exactly.
    block->health = 30;
    Frames(1);
    ASSERT_TRUE(block->textMeshNumber);
    EXPECT_EQ(block->textMeshNumber->Number(), 30) << "written in its first frame";
    std::set<int> seen;
    for (int i = 0; i < 25; ++i) {
        // Coins join the set during BulletEnter, so the growth in size is the spill of this one
        // hit and no frame is needed.
        const size_t before = coins->Items.size();
        block->BulletEnter(nullptr, {0, 5.5f}, {0, 1}, 1, 20, {0, -1});
        const int spilled = static_cast<int>(coins->Items.size() - before);
        EXPECT_TRUE(c.allowed.count(spilled)) << spilled;
        seen.insert(spilled);
    }
    // With three equally likely counts, 25 hits would miss one of them about once in 8,000 runs.
    EXPECT_EQ(seen, c.allowed) << "every count turns up";
    EXPECT_EQ(block->textMeshNumber->Number(), 5);
    engine::Ref<JackpotBlock> alive(block);
    block->BulletEnter(nullptr, {0, 5.5f}, {0, 1}, 5, 20, {0, -1});
    Frames(1);
    EXPECT_FALSE(alive) << "spent";
}

INSTANTIATE_TEST_SUITE_P(Spills, Jackpots,
                         ::testing::Values(JackpotCase{"TwoToFourNeverFive", 2, 5, {2, 3, 4}},
                                           JackpotCase{"EqualBoundsGiveExactlyThat", 3, 3, {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Blocks, CoinsFromAJackpotFlyOutOfTheFaceThatWasHit) {
    auto* block = Place<JackpotBlock>("LevelObjects/JackpotBlock", {0, 6});
    ASSERT_TRUE(block);
    block->minCoins = block->maxCoins = 4;
    Frames(1);
    // Shot from below: the coins leave downwards, however they spread.
    block->BulletEnter(nullptr, {0, 5.5f}, {0, 1}, 1, 20, {0, -1});
    Frames(1);
    ASSERT_EQ(coins->Items.size(), 4u);
    for (auto* item : coins->Items) {
        // A coin merely let go would need a gravity of 50 units per second squared to fall this
        // fast after one 0.02 s frame, so the bound shows a real push.
        EXPECT_LT(item->gameObject()->GetComponent<engine::Rigidbody2D>()->velocity().y, -1.0f);
    }
}

}  // namespace
}  // namespace Kestrune

namespace Kestrune {
namespace {

// An ammo block needs the level's hero: the Junkyard test room has one.
TEST(AmmoBlock, ABarrelsBlastGivesTheAmmoAndTheBlockIsGone) {
    LevelSession::Options options;
    options.resourceRoots = {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
    LevelSession session(options);
    std::string error;
    ASSERT_TRUE(session.Load("Junkyard/Workbench", error)) << error;
    Hero* hero = LevelManager::GetHero();
    ASSERT_TRUE(hero);
    GameObject* level = session.level()->gameObject();
    auto& store = session.app().resources();
    GameObject* blockObject =
        engine::Instantiate(*store.Load<engine::Template>("LevelObjects/AmmoBlock"), {1, -5.3f}, 0.0f, level);
    auto* block = blockObject->GetComponent<AmmoBlock>();
    block->ammoCount = 2;
    auto* barrel = engine::Instantiate(*store.Load<engine::Template>("LevelObjects/ExplodingBarrel"),
                                       {-0.5f, 0}, 0.0f, level)
                       ->GetComponent<ExplodingBarrel>();
    const engine::Ref<AmmoBlock> alive(block);
    session.StepFrame();
    barrel->BulletEnter(nullptr, {}, {}, 1, 20, {});
    // The frame limit makes a barrel that doesn't go off fail the assertion below instead of
    // looping forever.
    for (int i = 0; i < 150 && !barrel->HasExploded(); ++i) session.StepFrame();
    ASSERT_TRUE(barrel->HasExploded());
    // Checked before another frame runs: the ammo arrives with the blast, while the block itself
    // may take one more frame to vanish.
    EXPECT_EQ(hero->BonusAmmoCount(), 2) << "no bullet touched the block";
    session.StepFrame();
    EXPECT_FALSE(alive);
    // One bullet of the hero's own plus the block's ammoCount of 2.
    EXPECT_EQ(hero->FireBulletCount() + hero->BonusAmmoCount(), 3) << "every later shot fires three bullets";
}

}  // namespace
}  // namespace Kestrune
