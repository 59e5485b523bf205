#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "support/RenderWorld.h"

namespace {

using engine::TileCell;
using engine::Tilemap;

struct TilemapWorld : render_test::RenderWorld {
    std::shared_ptr<engine::Tile> a = app.resources().Load<engine::Tile>("Render/Tiles/A");
    std::shared_ptr<engine::Tile> b = app.resources().Load<engine::Tile>("Render/Tiles/B");
    std::shared_ptr<engine::Tile> c = app.resources().Load<engine::Tile>("Render/Tiles/C");

    // 3 x 2, written top row first:  A . B
    //                                A A A
    Tilemap* Make() {
        auto* go = engine::GameObject::Create("Walls");
        auto* map = go->AddComponent<Tilemap>();
        map->size = {3, 2};
        map->tileSet = app.resources().Load<engine::TileSet>("Render/Tiles/Set");
        map->tiles = {1, 0, 2, 1, 1, 1};
        go->AddComponent<engine::TilemapRenderer>();
        return map;
    }
};

TEST(Tilemap, AuthoredRowsReadFromTheTopAndCellsCountUp) {
    TilemapWorld w;
    ASSERT_TRUE(w.a && w.b);
    Tilemap* map = w.Make();
    EXPECT_EQ(map->GetTile({0, 1}), w.a);
    EXPECT_EQ(map->GetTile({1, 1}), nullptr);
    EXPECT_EQ(map->GetTile({2, 1}), w.b);
    EXPECT_EQ(map->GetTile({1, 0}), w.a);
    EXPECT_EQ(map->GetTile({5, 5}), nullptr);
    EXPECT_EQ(map->OccupiedCells().size(), 5u);
    // B is not solid: a wall collider skips it.
    EXPECT_EQ(map->SolidCells(), (std::vector<TileCell>{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
}

TEST(Tilemap, SwapReplacesEveryTileOfOneKindAndNothingElse) {
    TilemapWorld w;
    Tilemap* map = w.Make();
    const auto version = map->cellsVersion();
    EXPECT_EQ(map->SwapTile(w.a, w.c), 4);
    EXPECT_EQ(map->CountTiles(w.a), 0);
    EXPECT_EQ(map->CountTiles(w.c), 4);
    EXPECT_EQ(map->GetTile({2, 1}), w.b);
    EXPECT_GT(map->cellsVersion(), version);
    // A tile set afterwards by hand is swapped the same way as authored ones.
    map->SetTile({1, 1}, w.b);
    EXPECT_EQ(map->SwapTile(w.b, w.a), 2);
    EXPECT_EQ(map->GetTile({1, 1}), w.a);
    EXPECT_EQ(map->SwapTile(w.b, w.a), 0);
    EXPECT_EQ(map->SwapTile(w.a, nullptr), 2);  // null empties
    EXPECT_EQ(map->OccupiedCells().size(), 4u);
}

TEST(Tilemap, BadCellsAndIdsWarnAndChangeNothing) {
    TilemapWorld w;
    engine::LogCapture log;
    Tilemap* map = w.Make();
    map->tiles = {1, 9, 0};  // too few, and 9 is not in the set of two
    EXPECT_EQ(map->OccupiedCells().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "3 tile ids for a 3x2 grid"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tile id 9"));
    map->SetTile({3, 0}, w.a);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside its 3x2 grid"));
    EXPECT_EQ(map->OccupiedCells().size(), 1u);
}

TEST(Tilemap, DrawsItsTilesInTheirCells) {
    TilemapWorld w;
    Tilemap* map = w.Make();
    map->cellSize = {2, 2};
    w.app.StepFrame();
    // Cell (1, 0) spans x 2..4; the Quad image is red on its left half, blue on its right.
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({2.5f, 1}), engine::Color::Red()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({3.5f, 1}), engine::Color::Blue()));
    EXPECT_TRUE(render_test::Near(w.PixelAtWorld({3, 3}), engine::Color::Black()));  // empty cell (1, 1)
}

// Counts the tiles drawn, and draws nothing.
struct CountingDevice : engine::RenderDevice {
    int quads = 0;
    engine::Vec2 LayoutSize() const override { return {1080, 1920}; }
    engine::Vec2 OutputSize() const override { return {540, 960}; }
    void SetCanvasSpace(engine::Vec2) override {}
    void SetLayoutSpace() override {}
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void BeginFrame(engine::Color) override {}
    void DrawQuad(const engine::RenderQuad&) override { ++quads; }
    void DrawTriangles(const engine::Texture*, std::span<const engine::RenderVertex>,
                       std::span<const int>) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string&) override { return false; }
};

TEST(Tilemap, OnlyCellsTheViewCanShowAreDrawn) {
    TilemapWorld w;
    Tilemap* map = w.Make();
    map->size = {200, 1};
    map->tiles.assign(200, 1);
    map->origin = {-100, -0.5f};  // centred on its object, so a turn keeps it through the view
    // A wall 200 cells long through the middle of a view 9 x 16 units; then the same turned upright.
    for (float degrees : {0.0f, 90.0f}) {
        map->transform()->SetRotation(degrees);
        w.app.StepFrame();
        CountingDevice counting;
        engine::RenderSystem::Current()->DrawWorld(counting);
        EXPECT_GT(counting.quads, 8) << degrees;
        EXPECT_LT(counting.quads, 30) << degrees;
        // The cells at the view's edges still show.
        const engine::Vec2 edge = degrees == 0 ? engine::Vec2{-4.4f, 0} : engine::Vec2{0, 7.9f};
        EXPECT_FALSE(render_test::Near(w.PixelAtWorld(edge), engine::Color::Black())) << degrees;
    }
}

}  // namespace
