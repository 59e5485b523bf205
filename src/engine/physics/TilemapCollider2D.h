#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/TileOutline.h"

namespace engine {

class ITileGridSource;

// Walls made of tiles, merged into outline loops so that nothing catches on
// the seams between tiles. Cells come from an ITileGridSource component on the
// same object when there is one, otherwise from `rows`. Unlike a chain, the
// merged shape has an inside: points and circles within solid cells overlap it,
// and a ray starting in a solid cell reports it at its origin.
class TilemapCollider2D : public Collider2D {
public:
    // Used without a grid source: one string per row, top row first; '#' (or
    // any character but '.' and ' ') is a solid cell.
    std::vector<std::string> rows;
    Vec2 cellSize{1, 1};  // world units
    Vec2 origin{};        // local position of the lower-left corner of the bottom row

    bool OverlapPoint(Vec2 worldPoint) const override;
    bool HasInterior() const override { return true; }
    const TileGrid& grid() const { return _grid; }
    const std::vector<std::vector<Vec2>>& outlines() const { return _outlines; }

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool SourceChanged() override;

private:
    ITileGridSource* FindSource();
    void ReadCells();

    TileGrid _grid;
    std::vector<std::vector<Vec2>> _outlines;
    std::vector<std::string> _builtRows;
    Vec2 _builtCellSize{};
    Vec2 _builtOrigin{};
    uint64_t _sourceVersion = 0;
    bool _hasSourceVersion = false;
    // The first grid source among the object's components, as of HierarchyVersion() _sourceSearchedAt.
    ITileGridSource* _source = nullptr;
    uint64_t _sourceSearchedAt = 0;
    bool _sourceSearched = false;
};

}  // namespace engine
