#pragma once

#include "level/LevelBlockTiles.h"

namespace engine {
class Tilemap;
}

namespace Kestrune {

class TilemapSwitcher {
public:
    // Every cell showing oldTiles.tiles[i] shows newTiles.tiles[i] afterwards,
    // for i over the old set. A new set shorter than the old one stops the swap
    // at its end (with a warning) rather than reading past it.
    static void SwapTiles(engine::Tilemap* tilemap, const LevelBlockTiles& oldTiles,
                          const LevelBlockTiles& newTiles);
};

}  // namespace Kestrune
