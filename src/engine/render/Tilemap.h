#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Tile.h"
#include "engine/render/TileCell.h"

namespace engine {

// A grid of tiles. Cell (x, y) covers origin + (x, y) * cellSize to
// origin + (x + 1, y + 1) * cellSize in the object's space, y upwards.
//
// Authored as ids into `tileSet` (0 for empty, else the tile's index + 1),
// row by row from the top row as a map editor writes them:
//   {"type": "Tilemap", "size": [4, 2], "cellSize": [1, 1], "origin": [0, 0],
//    "tileSet": "@Tiles/Walls", "tiles": [1, 1, 1, 1,  1, 0, 0, 1]}
// At run time each cell holds a Tile, so whole kinds can be swapped at once.
class Tilemap : public Component {
public:
    TileCell size;        // columns, rows
    Vec2 cellSize{1, 1};  // world units
    Vec2 origin{};        // lower-left corner of cell (0, 0)
    std::shared_ptr<TileSet> tileSet;
    std::vector<int> tiles;  // authored ids; read once into cells

    int width() const;
    int height() const;
    bool InBounds(TileCell cell) const;

    // Null for an empty cell or one outside the grid.
    std::shared_ptr<Tile> GetTile(TileCell cell) const;
    bool HasTile(TileCell cell) const { return GetTile(cell) != nullptr; }
    // Null empties the cell. Outside the grid: a warning, nothing changes.
    void SetTile(TileCell cell, std::shared_ptr<Tile> tile);
    // Every cell showing `from` shows `to` afterwards (null `to` empties them). Returns how many.
    int SwapTile(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to);
    int CountTiles(const std::shared_ptr<Tile>& tile) const;

    // Cells holding any tile, row by row from y = 0.
    std::vector<TileCell> OccupiedCells() const;
    // Cells whose tile is solid: what a wall collider merges.
    std::vector<TileCell> SolidCells() const;
    bool IsSolid(TileCell cell) const;
    // Bumped whenever a cell changes.
    uint64_t cellsVersion() const { return _version; }

    Vec2 CellToLocal(TileCell cell) const;  // the cell's lower-left corner
    TileCell LocalToCell(Vec2 local) const;

private:
    void EnsureCells() const;

    // Cells as indices into _palette (0 = empty), row by row from y = 0.
    mutable std::vector<uint16_t> _cells;
    mutable std::vector<std::shared_ptr<Tile>> _palette{nullptr};
    mutable bool _built = false;
    mutable uint64_t _version = 1;
};

}  // namespace engine
