#include "engine/assets/tiled/TileLayerJson.h"

namespace engine {

nlohmann::json TileLayerComponents(const TileLayerGrid& grid, const TileLayerTypes& types) {
    using json = nlohmann::json;
    json tilemap = {
        {"type", types.tilemap},
        {"size", {grid.columns, grid.rows}},
        {"cellSize", {grid.cellSize.x, grid.cellSize.y}},
        {"origin", {grid.origin.x, grid.origin.y}},
        {"tiles", grid.tiles},
        {"tileSet", grid.tileSet.empty() ? json(nullptr) : json("@" + grid.tileSet)},
    };
    return json::array({tilemap, {{"type", types.collider}}});
}

}  // namespace engine
