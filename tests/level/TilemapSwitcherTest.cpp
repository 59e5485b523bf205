/*
 * Checks that swapping a tilemap from one block tile set to another replaces a tile with the one
 * at the same index, and that tiles whose index the new set lacks stay in place with a warning.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Tilemap.h"
#include "level/LevelBlockTiles.h"
#include "level/TilemapSwitcher.h"

namespace {

using Kestrune::LevelBlockTiles;

TEST(TilemapSwitcher, ParallelSetsSwapRoleForRole) {
    engine::Application app;
    // Makes new Tile objects on each call, so the pointer comparisons below can tell the sets
    // apart.
    auto make = [] {
        auto set = std::make_shared<LevelBlockTiles>();
        for (int i = 0; i < 3; ++i) set->tiles.push_back(std::make_shared<engine::Tile>());
        return set;
    };
    auto plain = make(), mossy = make();
    auto* map =
        engine::GameObject::Create("Walls")->AddConfiguredComponent<engine::Tilemap>([](engine::Tilemap& t) {
            t.size = {3, 1};
        });
    map->SetTile({0, 0}, plain->tiles[0]);
    // Index 2 is placed twice, which shows that a swap reaches all cells holding a tile, not just
    // the first.
    map->SetTile({1, 0}, plain->tiles[2]);
    map->SetTile({2, 0}, plain->tiles[2]);

    Kestrune::TilemapSwitcher::SwapTiles(map, *plain, *mossy);
    EXPECT_EQ(map->GetTile({0, 0}), mossy->tiles[0]);
    EXPECT_EQ(map->GetTile({1, 0}), mossy->tiles[2]);
    EXPECT_EQ(map->GetTile({2, 0}), mossy->tiles[2]);

    // A shorter set swaps what it has and says so.
    auto shorter = std::make_shared<LevelBlockTiles>();
    shorter->tiles.push_back(std::make_shared<engine::Tile>());
    engine::LogCapture log;
    // The map now holds mossy tiles 0, 2 and 2. The shorter set only has index 0, so the first
    // cell changes and the others keep mossy tile 2.
    Kestrune::TilemapSwitcher::SwapTiles(map, *mossy, *shorter);
    EXPECT_EQ(map->GetTile({0, 0}), shorter->tiles[0]);
    EXPECT_EQ(map->GetTile({1, 0}), mossy->tiles[2]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fewer tiles"));
}

}  // namespace
