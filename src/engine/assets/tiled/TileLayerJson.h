#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// One Tiled tile layer, converted to world units, ready to become components.
struct TileLayerGrid {
    int columns = 0;
    int rows = 0;
    Vec2 cellSize;  // world units
    Vec2 origin;    // bottom-left corner of the grid, world units, in the layer object's space
    // Row-major from the top row (Tiled's order): 0 is empty, otherwise the
    // tile's index in its tile set plus one.
    std::vector<uint32_t> tiles;
    std::string tileSet;  // resource path of the tile-set asset; empty when the layer has no tiles
};

// Component type names the tile layer mapping writes; tests swap in stand-ins.
struct TileLayerTypes {
    std::string tilemap = "Tilemap";
    std::string collider = "TilemapCollider2D";
    std::string renderer = "TilemapRenderer";  // empty: the layer is not drawn
};

// The "components" list of a tile layer's object. The one place that knows
// the Tilemap's field names.
nlohmann::json TileLayerComponents(const TileLayerGrid& grid, const TileLayerTypes& types);

}  // namespace engine
