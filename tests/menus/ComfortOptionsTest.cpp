/*
 * Checks that two comfort options reach the objects they affect: one swaps a wall tile, the other
 * holds back the camera shake and shortens the opening of the level transition. The fixture puts a
 * preference store in a temporary folder in place of the current one, so options written here stay
 * out of the previous store. Each test sets an option, lets the objects act on it and reads back
 * tiles, the shake timer or the animation state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/JsonPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "flow/UI_LevelTransition.h"
#include "level/ColourBlindWallLook.h"
#include "level/GameCamera.h"
#include "menus/MenusWorld.h"
#include "progression/PlayerOptions.h"
#include "support/TempFolder.h"

namespace Kestrune {
namespace {

class ComfortOptions : public testing_menus::MenusWorld {
protected:
    void SetUp() override {
        // The store is swapped before the base world is set up, so anything that world reads at
        // its start comes from the temporary file. The store that was in place is kept for
        // TearDown.
        _previous = engine::PreferenceStore::Set(
            std::make_shared<engine::JsonPreferenceStore>(folder.File("preferences.json")));
        MenusWorld::SetUp();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the world goes while the temporary store is still
        // installed.
        MenusWorld::TearDown();
        engine::PreferenceStore::Set(_previous);
    }

    testing_support::TempFolder folder;

private:
    std::shared_ptr<engine::PreferenceStore> _previous;
};

TEST_F(ComfortOptions, ColourBlindWallsSwapOnlyTheBulletDestroyingTiles) {
    auto normal = std::make_shared<engine::Tile>();
    auto safe = std::make_shared<engine::Tile>();
    auto brick = std::make_shared<engine::Tile>();
    auto build = [&](bool option) {
        // The option is written before the level exists, since the look acts on it when the frame
        // below is stepped.
        PlayerOptions::SetColourBlindWalls(option);
        engine::GameObject* level = engine::GameObject::Create("Level");
        auto* tiles = engine::GameObject::Create("Walls", level)
                          ->AddConfiguredComponent<engine::Tilemap>([](engine::Tilemap& t) {
                              t.size = {2, 1};
                          });
        tiles->SetTile({0, 0}, normal);
        // The brick is not named in the look's settings, so it has to stay whatever the option
        // says.
        tiles->SetTile({1, 0}, brick);
        level->AddConfiguredComponent<ColourBlindWallLook>([&](ColourBlindWallLook& look) {
            look.normalTile = normal;
            look.safeTile = safe;
        });
        Frames(1);  // Start: after the level has dressed itself
        return tiles;
    };
    engine::Tilemap* plain = build(false);
    EXPECT_EQ(plain->GetTile({0, 0}), normal);
    engine::Tilemap* marked = build(true);
    EXPECT_EQ(marked->GetTile({0, 0}), safe);
    EXPECT_EQ(marked->GetTile({1, 0}), brick);
    marked->gameObject()->transform()->parent()->gameObject()->GetComponent<ColourBlindWallLook>()->Apply(
        false);
    EXPECT_EQ(marked->GetTile({0, 0}), normal);
}

TEST_F(ComfortOptions, ReducedMotionStopsTheShakeAndShortensTheWipesOpening) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<GameCamera>();
    Frames(1);
    ASSERT_EQ(GameCamera::instance(), camera);
    auto* wipe = engine::GameObject::Create("Wipe")->AddComponent<UI_LevelTransition>();
    struct Case {
        bool reduced;
        bool shakes;
        float openSeconds;  // of the opening onto the main menu
    };
    for (const Case& c : {Case{false, true, 0.6f}, Case{true, false, 0.24f}}) {
        SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
        PlayerOptions::SetReducedMotion(c.reduced);
        // Set to -1 so that a positive value after the call can come only from this shake and not
        // from the previous case.
        camera->largeShakeElapsedTime = -1;
        GameCamera::BulletShake(LARGE);
        EXPECT_EQ(camera->largeShakeElapsedTime > 0, c.shakes);

        // Closes in 1 s, holds 0.2 s, then opens; the wipe runs while any scale animation does.
        wipe->PlayCloseThenOpenSelectedLevelTransition(nullptr);
        // Closing and holding take 1.2 s, so this is 0.1 s into the opening. With full motion the
        // next check falls at 1.3 + 0.5 = 1.8 s, the nominal end, and the last one 0.2 s after it.
        // With reduced motion that end is at 1.44 s.
        Seconds(1.3f);
        ASSERT_TRUE(wipe->AnimationRunning());
        Seconds(c.openSeconds - 0.1f);
        EXPECT_TRUE(wipe->AnimationRunning());
        Seconds(0.2f);
        EXPECT_FALSE(wipe->AnimationRunning());
    }
}

}  // namespace
}  // namespace Kestrune
