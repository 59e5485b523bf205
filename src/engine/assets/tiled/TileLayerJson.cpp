/*
 * Writes a converted tile grid as the component list of its object: the tilemap, a renderer if one
 * is named, and the collider.
 */
#include "engine/assets/tiled/TileLayerJson.h"

namespace engine {

nlohmann::json TileLayerComponents(const TileLayerGrid& grid, const TileLayerTypes& types) {
    using json = nlohmann::json;
    // A grid without a tile set gets null rather than a bare "@".
    json tilemap = {
        {"type", types.tilemap},
        {"size", {grid.columns, grid.rows}},
        {"cellSize", {grid.cellSize.x, grid.cellSize.y}},
        {"origin", {grid.origin.x, grid.origin.y}},
        {"tiles", grid.tiles},
        {"tileSet", grid.tileSet.empty() ? json(nullptr) : json("@" + grid.tileSet)},
    };
    json components = json::array({tilemap});
    if (!types.renderer.empty()) components.push_back({{"type", types.renderer}});
    components.push_back({{"type", types.collider}});
    return components;
}

}  // namespace engine
