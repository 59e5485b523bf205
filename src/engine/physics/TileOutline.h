#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Solid cells of a tile grid: cell (x, y) covers
// [origin + (x, y) * cellSize, origin + (x + 1, y + 1) * cellSize], y upwards.
struct TileGrid {
    int width = 0;
    int height = 0;
    Vec2 cellSize{1, 1};         // world units
    Vec2 origin{};               // lower-left corner of cell (0, 0), in the grid's local space
    std::vector<uint8_t> solid;  // width * height, row by row from y = 0; non-zero = solid

    bool IsSolid(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<size_t>(y) * width + x] != 0;
    }
    void Resize(int w, int h) {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        solid.assign(static_cast<size_t>(width) * height, 0);
    }
    void Set(int x, int y, bool value) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            solid[static_cast<size_t>(y) * width + x] = value ? 1 : 0;
    }
};

// The outlines of the solid areas as closed loops, in the grid's local space.
// Each loop keeps the solid side on its left (outer edges counter-clockwise,
// holes clockwise) and has a corner only where the outline turns, so a flat
// run of tiles is one straight segment with no seams. Cells that touch only at
// a corner get separate loops.
std::vector<std::vector<Vec2>> BuildTileOutlines(const TileGrid& grid);

}  // namespace engine
