/*
 * Keeps a grid of tiles as 16-bit indices into a palette, where index 0 means an empty cell.
 * EnsureCells builds the grid from the authored ids on first use, so methods that touch _cells or
 * _palette must call it first. After that SetTile and SwapTile change the built cells and leave
 * the authored `tiles` alone. Both raise the version only when a cell really changed. CellToLocal
 * and LocalToCell convert between cells and the object's space.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Tile, Asset) {
    type.Field("sprite", &Tile::sprite).Field("color", &Tile::color).Field("solid", &Tile::solid);
}
KESTRUNE_REGISTER_TYPE(TileSet, Asset) {
    type.Field("tiles", &TileSet::tiles);
}
KESTRUNE_REGISTER_TYPE(Tilemap, Component) {
    type.Field("size", &Tilemap::size)
        .Field("cellSize", &Tilemap::cellSize)
        .Field("origin", &Tilemap::origin)
        .Field("tileSet", &Tilemap::tileSet)
        .Field("tiles", &Tilemap::tiles);
}

int Tilemap::width() const {
    // A negative size counts as an empty grid, which keeps the cell count from going negative.
    return std::max(0, size.x);
}
int Tilemap::height() const {
    return std::max(0, size.y);
}

bool Tilemap::InBounds(TileCell c) const {
    return c.x >= 0 && c.y >= 0 && c.x < width() && c.y < height();
}

void Tilemap::EnsureCells() const {
    if (_built) return;
    // While this is set the authored fields are not read again, so later edits to the cells are
    // not overwritten.
    _built = true;
    const int w = width(), h = height();
    _cells.assign(static_cast<size_t>(w) * h, 0);
    const std::string owner = gameObject() ? "Tilemap on '" + gameObject()->Name() + "'" : "Tilemap";
    // An empty `tiles` is no mismatch: it gives a blank grid without a warning.
    if (!tiles.empty() && tiles.size() != _cells.size()) {
        Log::Warning(owner + ": " + std::to_string(tiles.size()) + " tile ids for a " + std::to_string(w) +
                     "x" + std::to_string(h) + " grid; missing cells stay empty, extra ids are ignored");
    }
    // The palette must already hold its entry for empty cells when the loop below starts, or every
    // id would be off by one.
    const size_t setSize = tileSet ? tileSet->tiles.size() : 0;
    // The palette's entry k + 1 is the set's tile k, so authored ids are palette indices.
    for (size_t k = 0; k < setSize; ++k) _palette.push_back(tileSet->tiles[k]);
    bool reported = false;
    for (size_t i = 0; i < std::min(tiles.size(), _cells.size()); ++i) {
        const int id = tiles[i];
        if (id == 0) continue;
        // Ids count from 1, so id == setSize is still valid. A null tile in the set is treated
        // like an unknown id.
        if (id < 0 || static_cast<size_t>(id) > setSize || !_palette[static_cast<size_t>(id)]) {
            if (!reported) {
                Log::Warning(owner + ": tile id " + std::to_string(id) + " is not in its tile set of " +
                             std::to_string(setSize) + "; such cells stay empty");
                reported = true;
            }
            continue;
        }
        // Authored rows run from the top, cells from the bottom: in a 4 x 3 grid, i = 1 is column
        // 1 of the top row and lands at (3 - 1 - 0) * 4 + 1 = 9. w cannot be 0 here, as the loop
        // would have no cells to visit.
        const int column = static_cast<int>(i) % w, rowFromTop = static_cast<int>(i) / w;
        _cells[static_cast<size_t>(h - 1 - rowFromTop) * w + column] = static_cast<uint16_t>(id);
    }
}

std::shared_ptr<Tile> Tilemap::GetTile(TileCell cell) const {
    if (!InBounds(cell)) return nullptr;
    EnsureCells();
    return _palette[_cells[static_cast<size_t>(cell.y) * width() + cell.x]];
}

void Tilemap::SetTile(TileCell cell, std::shared_ptr<Tile> tile) {
    if (!InBounds(cell)) {
        Log::Warning("Tilemap" + (gameObject() ? " on '" + gameObject()->Name() + "'" : std::string()) +
                     ": cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                     ") is outside its " + std::to_string(width()) + "x" + std::to_string(height()) +
                     " grid");
        return;
    }
    // Built before the edit, since a later build would reset every cell.
    EnsureCells();
    uint16_t index = 0;
    if (tile) {
        // Entry 0 is skipped so that it stays the empty one. A tile outside the set is appended,
        // which leaves the indices already in cells valid.
        auto it = std::find(_palette.begin() + 1, _palette.end(), tile);
        if (it == _palette.end()) {
            _palette.push_back(tile);
            it = _palette.end() - 1;
        }
        index = static_cast<uint16_t>(it - _palette.begin());
    }
    uint16_t& slot = _cells[static_cast<size_t>(cell.y) * width() + cell.x];
    if (slot != index) {
        slot = index;
        ++_version;
    }
}

// A null `to` clears the cells, but a null `from` changes nothing, so this cannot fill empty
// cells.
int Tilemap::SwapTile(const std::shared_ptr<Tile>& from, const std::shared_ptr<Tile>& to) {
    if (!from || from == to) return 0;
    EnsureCells();
    int changed = 0;
    // Cells of `from` may sit under several palette entries after edits; map each.
    uint16_t target = 0;
    if (to) {
        auto it = std::find(_palette.begin() + 1, _palette.end(), to);
        if (it == _palette.end()) {
            _palette.push_back(to);
            it = _palette.end() - 1;
        }
        target = static_cast<uint16_t>(it - _palette.begin());
    }
    for (uint16_t& c : _cells) {
        if (c != 0 && _palette[c] == from) {
            c = target;
            ++changed;
        }
    }
    if (changed) ++_version;
    return changed;
}

int Tilemap::CountTiles(const std::shared_ptr<Tile>& tile) const {
    if (!tile) return 0;
    EnsureCells();
    int n = 0;
    // Compares tiles, not indices, so a tile listed twice in the set is counted under both
    // entries.
    for (uint16_t c : _cells) n += (c != 0 && _palette[c] == tile) ? 1 : 0;
    return n;
}

// In order from the bottom row up, left to right; SolidCells keeps this order.
std::vector<TileCell> Tilemap::OccupiedCells() const {
    EnsureCells();
    std::vector<TileCell> out;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            if (_cells[static_cast<size_t>(y) * width() + x] != 0) out.push_back({x, y});
        }
    }
    return out;
}

// Cells outside the grid are not solid, because GetTile gives null for them.
bool Tilemap::IsSolid(TileCell cell) const {
    auto tile = GetTile(cell);
    return tile && tile->solid;
}

std::vector<TileCell> Tilemap::SolidCells() const {
    std::vector<TileCell> out;
    for (TileCell c : OccupiedCells()) {
        if (IsSolid(c)) out.push_back(c);
    }
    return out;
}

// Gives the corner of the cell with the lowest x and y, not its centre, and accepts cells outside
// the grid.
Vec2 Tilemap::CellToLocal(TileCell cell) const {
    return origin + Vec2{cell.x * cellSize.x, cell.y * cellSize.y};
}

TileCell Tilemap::LocalToCell(Vec2 local) const {
    Vec2 d = local - origin;
    // floor, not a plain cast, which rounds towards zero: with cell size 0.5, d.x = -0.2 gives
    // -0.4 and so cell -1, where a cast would give 0. cellSize must not be zero on either axis,
    // and the result may lie outside the grid.
    return {static_cast<int>(std::floor(d.x / cellSize.x)), static_cast<int>(std::floor(d.y / cellSize.y))};
}

}  // namespace engine
