/*
 * Checks how a sprite is repeated to fill a given size, and how one image path serves as both a
 * texture and a sprite. The layout is tested first on plain numbers through the static
 * LayoutTiles, then through a component that takes its size from its sprite or its own field,
 * depending on the draw mode. The asset tests compare texture pointers to prove that sprites share
 * one cached image. Tests that use fixture images create a RenderWorld first and load from its
 * store.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "support/RenderWorld.h"
#include "support/TempFolder.h"

namespace {

using engine::SpriteRenderer;
using engine::SpriteTileMode;
using engine::Vec2;

struct TileCase {
    const char* name;
    Vec2 size;
    SpriteTileMode mode;
    int expectedTiles;
    float lastWidth;      // world units of the last copy along x
    float lastPartWidth;  // 0..1 of the sprite it shows
};

TEST(SpriteRendererTiles, LayoutAlongEachAxis) {
    const TileCase cases[] = {
        {"continuous cuts the last copy", {2.5f, 1}, SpriteTileMode::Continuous, 3, 0.5f, 0.5f},
        {"continuous exact fit", {3, 1}, SpriteTileMode::Continuous, 3, 1, 1},
        {"continuous shorter than a copy", {0.25f, 1}, SpriteTileMode::Continuous, 1, 0.25f, 0.25f},
        {"adaptive below threshold stretches", {2.4f, 1}, SpriteTileMode::Adaptive, 2, 1.2f, 1},
        {"adaptive past threshold adds a copy", {2.6f, 1}, SpriteTileMode::Adaptive, 3, 2.6f / 3, 1},
        {"adaptive shorter than a copy", {0.3f, 1}, SpriteTileMode::Adaptive, 1, 0.3f, 1},
        {"two rows of continuous", {1.5f, 2}, SpriteTileMode::Continuous, 4, 0.5f, 0.5f},
        {"nothing to draw", {0, 1}, SpriteTileMode::Continuous, 0, 0, 0},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite is 1 x 1 and the threshold 0.5. Adaptive at 2.4 leaves 0.4 over, so two
        // copies stretch to 1.2 each; at 2.6 the 0.6 left over adds a third, each 2.6 / 3 wide.
        auto tiles = SpriteRenderer::LayoutTiles(c.size, {1, 1}, c.mode, 0.5f);
        ASSERT_EQ(static_cast<int>(tiles.size()), c.expectedTiles);
        if (tiles.empty()) continue;
        // Picks the last copy of the first row, which relies on tiles being listed row by row.
        // With two rows of two, 4 / 2 - 1 gives index 1.
        const auto& last = tiles[tiles.size() / (c.size.y > 1 ? 2 : 1) - 1];
        EXPECT_NEAR(last.area.width, c.lastWidth, 1e-4f);
        EXPECT_NEAR(last.part.width, c.lastPartWidth, 1e-4f);
        float covered = 0;
        // The areas must add up to the requested size: 1.5 x 2 gives two rows of 1 + 0.5, which is
        // 3.
        for (const auto& t : tiles) covered += t.area.width * t.area.height;
        EXPECT_NEAR(covered, c.size.x * c.size.y, 1e-3f);
    }
}

TEST(SpriteRendererTiles, DrawnSizeFollowsTheMode) {
    render_test::RenderWorld w;
    auto* r = engine::GameObject::Create("Line")->AddComponent<SpriteRenderer>();
    r->sprite = w.app.resources().Load<engine::Sprite>("Render/Quad_Left");  // 50x100 px at 50 ppu
    ASSERT_TRUE(r->sprite);
    EXPECT_EQ(r->DrawnSize(), (Vec2{1, 2}));
    r->drawMode = engine::SpriteDrawMode::Tiled;
    r->size = {50, 2};  // an aim line stretched to 50 units keeps its height
    EXPECT_EQ(r->DrawnSize(), (Vec2{50, 2}));
    // One copy is 1 unit wide and as high as the line, so 50 units take 50 copies in a single row.
    EXPECT_EQ(r->Tiles().size(), 50u);
}

TEST(SpriteAssets, ImagePathsLoadAsTexturesAndWholeImageSpritesSideBySide) {
    render_test::RenderWorld w;
    auto& store = w.app.resources();
    auto texture = store.Load<engine::Texture>("Render/Quad");
    auto whole = store.Load<engine::Sprite>("Render/Quad");
    auto region = store.Load<engine::Sprite>("Render/Quad_Left");
    ASSERT_TRUE(texture && whole && region);
    EXPECT_EQ(whole->texture, texture);  // one image in memory, cached once
    EXPECT_EQ(region->texture, texture);
    EXPECT_EQ(whole->Size(), (Vec2{1, 1}));
    EXPECT_TRUE(render_test::Near(texture->GetPixel(10, 50), engine::Color::Red()));
    EXPECT_TRUE(render_test::Near(texture->GetPixel(90, 50), engine::Color::Blue()));
}

TEST(SpriteAssets, AMissingOrBrokenImageNamesTheFile) {
    testing_support::TempFolder folder;
    { std::ofstream(folder.File("Broken.png")) << "not an image"; }
    engine::ResourceStore store({folder.Path()});
    engine::LogCapture log;
    // Paths are given without an extension. A file that was found but cannot be decoded is named
    // in full, while for a missing one only the requested path can be named.
    EXPECT_FALSE(store.Load<engine::Texture>("Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken.png"));
    EXPECT_FALSE(store.Load<engine::Sprite>("Missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing"));
}

}  // namespace
