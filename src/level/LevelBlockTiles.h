#pragma once

#include "engine/render/Tile.h"

namespace Kestrune {

// A wall look: an ordered list of tiles. Two sets are parallel: entry i of one
// plays the same role as entry i of another, so a level drawn with the
// default set can be dressed in any other.
class LevelBlockTiles : public engine::TileSet {};

}  // namespace Kestrune
