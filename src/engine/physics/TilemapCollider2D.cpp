/*
 * Turns solid tiles into closed wall outlines and answers point queries against the same cells.
 * BuildShapes first has ReadCells refill the shared _grid, from a sibling grid source or from
 * `rows`, and then traces its outlines into chains. SourceChanged compares the current input with
 * what ReadCells last recorded, so the two must cover the same inputs.
 */
#include "engine/physics/TilemapCollider2D.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyVersion.h"
#include "engine/physics/ITileGridSource.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(TilemapCollider2D, Collider2D) {
    type.Field("rows", &TilemapCollider2D::rows)
        .Field("cellSize", &TilemapCollider2D::cellSize)
        .Field("origin", &TilemapCollider2D::origin);
}

ITileGridSource* TilemapCollider2D::FindSource() {
    // Asked every physics step: the object's components only change with the hierarchy.
    if (_sourceSearched && _sourceSearchedAt == HierarchyVersion()) return _source;
    _source = nullptr;
    for (const auto& c : gameObject()->Components()) {
        if (auto* source = ComponentCast<ITileGridSource>(c.get())) {
            _source = source;
            break;
        }
    }
    _sourceSearched = true;
    _sourceSearchedAt = HierarchyVersion();
    return _source;
}

void TilemapCollider2D::ReadCells() {
    if (ITileGridSource* source = FindSource()) {
        source->GetSolidCells(_grid);
        _sourceVersion = source->SolidCellsVersion();
        _hasSourceVersion = true;
        return;
    }
    _hasSourceVersion = false;
    _builtRows = rows;
    _builtCellSize = cellSize;
    _builtOrigin = origin;
    int width = 0;
    for (const std::string& row : rows) width = std::max(width, static_cast<int>(row.size()));
    const int height = static_cast<int>(rows.size());
    _grid.Resize(width, height);
    _grid.cellSize = cellSize;
    _grid.origin = origin;
    for (int r = 0; r < height; ++r) {
        const std::string& row = rows[r];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            // Text runs from the top row down while grid y grows upwards: with three rows, rows[0]
            // lands at y = 2 and rows[2] at y = 0.
            _grid.Set(x, height - 1 - r, row[x] != '.' && row[x] != ' ');
        }
    }
}

bool TilemapCollider2D::SourceChanged() {
    ITileGridSource* source = FindSource();
    if (!source) return rows != _builtRows || cellSize != _builtCellSize || origin != _builtOrigin;
    return !_hasSourceVersion || source->SolidCellsVersion() != _sourceVersion;
}

void TilemapCollider2D::BuildShapes(const Affine2& toBody) {
    ReadCells();
    // The negated form also rejects a NaN size, for which both comparisons are false. Negative
    // sizes pass because only the magnitude is tested.
    if (!(std::fabs(_grid.cellSize.x) > 0.02f && std::fabs(_grid.cellSize.y) > 0.02f)) {
        WarnOnce("cell size is too small to build walls from; no shape built");
        _outlines.clear();
        return;
    }
    _outlines = BuildTileOutlines(_grid);
    std::vector<Vec2> body;
    for (const auto& loop : _outlines) {
        body.clear();
        for (Vec2 p : loop) body.push_back(toBody.TransformPoint(offset + p));
        AddChain(body.data(), static_cast<int>(body.size()), true);
    }
}

bool TilemapCollider2D::OverlapPoint(Vec2 worldPoint) const {
    if (fixtures().empty()) return false;
    const Vec2 local = transform()->InverseTransformPoint(worldPoint) - offset - _grid.origin;
    const float cx = local.x / _grid.cellSize.x, cy = local.y / _grid.cellSize.y;
    // floor rather than a plain cast: -0.5 must become cell -1, while truncation would put that
    // point in cell 0.
    return _grid.IsSolid(static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)));
}

}  // namespace engine
