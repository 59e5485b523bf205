/*
 * Plays shipped and fixture levels from start to finish without a window. A LevelSession loads a
 * level by name, takes a queue of shot angles and runs frames until the level is decided or the
 * queue is used up; the tests then read its outcome and the objects left in the level. Load has to
 * succeed before anything else is asked of the session, and the same session can restart or load
 * another level. One test does without a session and places screen edge walls around a bare
 * camera.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Tilemap.h"
#include "flow/LevelSession.h"
#include "gameplay/Hero.h"
#include "gameplay/LevelPlayState.h"
#include "gameplay/ZombieController.h"
#include "level/CoinRuntimeSet.h"
#include "level/LevelBlockTiles.h"
#include "level/LevelManager.h"
#include "level/ScreenEdgeWall.h"

namespace {

using namespace Kestrune;

// Names the fixture directory beside the default root, so a session can load from both. Tests that
// use only shipped levels pass default options instead.
LevelSession::Options WithFixtures() {
    LevelSession::Options options;
    options.resourceRoots = {KESTRUNE_FIXTURES_DIR, engine::ResourceStore::DefaultRoot()};
    return options;
}

TEST(LevelManager, ALevelWithoutZombiesIsWonInItsFirstFrame) {
    LevelSession session(WithFixtures());
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/NoZombies", error)) << error;
    ASSERT_TRUE(LevelManager::GetHero());
    // The marker handed over and went; the aiming input lives under the level.
    EXPECT_TRUE(session.level()->gameObject()->Find("AimManager"));
    // No shot is queued, so the win can come only from stepping. CheckingForWin must be false
    // afterwards, showing that the level has stopped looking for a result.
    session.StepFrame();
    session.StepFrame();
    EXPECT_EQ(session.outcome(), LevelSession::Outcome::Won);
    EXPECT_FALSE(session.level()->CheckingForWin());
}

TEST(LevelManager, ZombiesDrawTheirLooksFromTheSubGroup) {
    std::set<std::string> seen;
    // Six fixed seeds with three zombies each give 18 draws, the same on every run. That is enough
    // for both looks to turn up.
    for (uint32_t seed = 0; seed < 6; ++seed) {
        LevelSession::Options options;
        options.seed = seed;
        LevelSession session(options);
        std::string error;
        ASSERT_TRUE(session.Load("Graveyard/L09", error)) << error;
        auto zombies = session.level()->gameObject()->GetComponentsInChildren<ZombieController>();
        ASSERT_EQ(zombies.size(), 3u);
        for (auto* z : zombies) seen.insert(z->ZombieSpriteName());
    }
    // The first sub-group's two looks, and only those.
    EXPECT_EQ(seen, (std::set<std::string>{"Green", "Pale"}));
}

TEST(LevelManager, EverySessionDressesTheWallsInItsSubGroupsTiles) {
    // Each session has a store of its own: the second must not swap by the first one's tiles.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("session " + std::to_string(run + 1));
        LevelSession session({});
        std::string error;
        ASSERT_TRUE(session.Load("Balloon/L06", error)) << error;
        auto& store = session.app().resources();
        auto brick = store.Load<LevelBlockTiles>("LevelBlocks/Brick");  // what the maps are drawn with
        auto stone = store.Load<LevelBlockTiles>("LevelBlocks/Stone");  // the balloon sub-groups' walls
        ASSERT_TRUE(brick && stone);
        // Adds up, over all tilemaps of the loaded level, how often each tile of the given set
        // occurs.
        auto count = [&](const LevelBlockTiles& set) {
            int n = 0;
            for (auto* map : session.level()->gameObject()->GetComponentsInChildren<engine::Tilemap>()) {
                for (const auto& tile : set.tiles) n += map->CountTiles(tile);
            }
            return n;
        };
        EXPECT_EQ(count(*brick), 0);
        // Without this check, maps that had simply lost their bricks would pass too; stone in the
        // maps shows that tiles were exchanged.
        EXPECT_GT(count(*stone), 0);
    }
}

TEST(LevelManager, CleanUpReturnsCoinsAndBulletsAndRemovesTheHero) {
    LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    // Angles are in degrees with 90 straight up, so this shot goes slightly below the horizontal.
    session.QueueShots({-16});
    ASSERT_EQ(session.PlayToEnd(), LevelSession::Outcome::Won);
    auto coins = session.app().resources().Load<CoinRuntimeSet>("Sets/CoinRuntimeSet");
    // The win must leave coins lying about, or finding the set empty after the clean-up would
    // prove nothing.
    EXPECT_GT(coins->Items.size(), 0u);
    // Taken before the clean-up because GetHero returns null afterwards. The Ref then shows
    // whether the object itself is gone, which is checked one frame later.
    engine::Ref<engine::GameObject> hero(LevelManager::GetHero()->gameObject());
    session.level()->CleanUpLevel();
    EXPECT_TRUE(coins->Items.empty());  // uncollected coins are not credited
    EXPECT_EQ(LevelManager::GetHero(), nullptr);
    session.StepFrame();
    EXPECT_FALSE(hero);
}

TEST(ScreenEdgeWall, SitsJustOutsideTheEdgeItNames) {
    engine::Application app;
    engine::GameObject::Create("Camera")
        ->AddConfiguredComponent<engine::Camera>([](engine::Camera& c) {
            // Half the view's height is 8, and half its width is 8 x 1080 / 1920 = 4.5. The
            // expected 9 and 5.5 therefore put each wall's centre one unit beyond its edge.
            c.orthographicSize = 8;
            c.screenSize = {1080, 1920};
        })
        ->gameObject()
        ->SetTag("MainCamera");
    struct Case {
        ScreenEdgeWall::SCREEN_EDGE_DIRECTION wall;
        engine::Vec2 expected;
    };
    for (const Case& c :
         {Case{ScreenEdgeWall::TOP, {0.3f, 9}}, Case{ScreenEdgeWall::RIGHT, {5.5f, -2}},
          Case{ScreenEdgeWall::LEFT, {-5.5f, -2}}, Case{ScreenEdgeWall::BOTTOM, {0.3f, -9}}}) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        // Each wall starts off-centre along its own edge, at x 0.3 or y -2. The expected positions
        // keep that value, so only the coordinate across the edge may change.
        go->transform()->SetPosition(c.wall == ScreenEdgeWall::TOP || c.wall == ScreenEdgeWall::BOTTOM
                                         ? engine::Vec2{0.3f, 0}
                                         : engine::Vec2{0, -2});
        go->AddConfiguredComponent<ScreenEdgeWall>([&](ScreenEdgeWall& w) { w.wall = c.wall; });
        app.StepFrame();
        EXPECT_NEAR(go->transform()->position().x, c.expected.x, 1e-3) << c.wall;
        EXPECT_NEAR(go->transform()->position().y, c.expected.y, 1e-3) << c.wall;
    }
}

}  // namespace

namespace {

TEST(LevelSession, ScriptRunningOutIsUnfinishedNotLostAndPlayGoesOn) {
    Kestrune::LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    session.QueueShots({90});  // straight up: the zombie stays
    EXPECT_EQ(session.PlayToEnd(), Kestrune::LevelSession::Outcome::Unfinished);
    EXPECT_EQ(session.ResultLine(), "result: unfinished shots=1");
    // Play resumes in the same level without a reload, so the wasted shot has not ended it.
    session.QueueShots({-16});
    EXPECT_EQ(session.PlayToEnd(), Kestrune::LevelSession::Outcome::Won);

    ASSERT_TRUE(session.Restart(error)) << error;
    session.QueueShots(std::vector<float>(10, 90.0f));  // the whole budget, wasted
    EXPECT_EQ(session.PlayToEnd(), Kestrune::LevelSession::Outcome::Lost);
    // Ten and not twelve: Restart also clears the two shots fired before it.
    EXPECT_EQ(session.ResultLine(), "result: lost shots=10");
}

TEST(LevelSession, MovesOnToTheNextLevelOfTheGroup) {
    Kestrune::LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    session.QueueShots({-16});
    ASSERT_EQ(session.PlayToEnd(), Kestrune::LevelSession::Outcome::Won);
    // Comparing whole optionals makes a missing name fail here, before the next line dereferences
    // it.
    ASSERT_EQ(session.NextLevelName(), std::optional<std::string>("Graveyard/L02"));
    ASSERT_TRUE(session.Load(*session.NextLevelName(), error)) << error;
    // Loading over a won level has to reset the outcome and empty the shared coin set, or the new
    // level would begin with the old one's result and coins.
    EXPECT_EQ(session.outcome(), Kestrune::LevelSession::Outcome::Running);
    EXPECT_TRUE(
        session.app().resources().Load<Kestrune::CoinRuntimeSet>("Sets/CoinRuntimeSet")->Items.empty());
    session.QueueShots({36.5f});
    EXPECT_EQ(session.PlayToEnd(), Kestrune::LevelSession::Outcome::Won);

    ASSERT_TRUE(session.Load("Graveyard/L20", error)) << error;
    EXPECT_FALSE(session.NextLevelName());  // the group's last level
}

}  // namespace
