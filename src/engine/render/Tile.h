#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"

namespace engine {

// One kind of tile: its look and whether walls are built from it.
//   {"type": "Tile", "sprite": "@Sprites/Demo/Tiles/Brick", "solid": true}
class Tile : public Asset {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool solid = true;  // part of the merged wall collider
};

// An ordered list of tiles; a tilemap's cell ids count into it from 1.
//   {"type": "TileSet", "tiles": ["@Tiles/Brick", "@Tiles/Stone"]}
class TileSet : public Asset {
public:
    std::vector<std::shared_ptr<Tile>> tiles;
};

}  // namespace engine
