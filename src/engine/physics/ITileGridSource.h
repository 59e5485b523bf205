#pragma once

#include <cstdint>

#include "engine/physics/TileOutline.h"

namespace engine {

// Implemented by a component that knows which cells of its grid are solid (a
// tilemap). TilemapCollider2D on the same object takes its cells from it.
class ITileGridSource {
public:
    virtual ~ITileGridSource() = default;
    // Fills `out` with the solid cells, in the object's local space.
    virtual void GetSolidCells(TileGrid& out) const = 0;
    // Changes whenever the solid cells change (a tile replaced).
    virtual uint64_t SolidCellsVersion() const = 0;
};

}  // namespace engine
