/*
 * Arranges child rectangles in a grid of equal cells and reports the size that grid needs. The
 * passes depend on their order: CalculateLayoutInput for axis 0 collects the children that the
 * later calls read, and the height calculation of a flexible grid uses the width set by then.
 * SetLayout sizes cells in the width pass and places them on both axes in the height pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(GridLayoutGroup, LayoutGroup) {
    TypeRegistry::Get().AddEnum(typeid(GridLayoutGroup::Corner),
                                {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    TypeRegistry::Get().AddEnum(typeid(GridLayoutGroup::Axis), {{"Horizontal", 0}, {"Vertical", 1}});
    TypeRegistry::Get().AddEnum(typeid(GridLayoutGroup::Constraint),
                                {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    type.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Range(0, 1000);
}

namespace {
// Rounds up: 7 cells in lines of 3 need (7 + 2) / 3 = 3 lines. d must be at least 1.
int CeilDiv(int n, int d) {
    return (n + d - 1) / d;
}
}  // namespace

// The last cell needs no gap, so one gap is added to the length: 320 with cells of 100 and gaps of
// 10 gives 330 / 110 = 3. A length too short for one cell still gives 1.
int GridLayoutGroup::CellsThatFit(float length, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // A hair of tolerance: 3 cells in exactly their width fit, despite rounding.
    const float n = std::floor((length + gap + 0.001f) / (cell + gap));
    // The cap keeps the count, and sums of it, inside an int.
    constexpr int MOST = INT_MAX / 2;
    if (n < 1) return 1;
    return n >= static_cast<float>(MOST) ? MOST : static_cast<int>(n);
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    const int count = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = ConstraintCount();
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, CeilDiv(count, ConstraintCount()));
        } else {
            // Aims at a square: 10 children prefer 4 columns, while the minimum stays at 1 because
            // the rows can grow instead.
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        }
        auto width = [&](int columns) {
            // Each column brings a spacing and the last one is taken back: 3 columns of 100 with
            // spacing 10 need 320 plus padding.
            return padding.Along(0) + (cellSize.x + spacing.x) * columns - spacing.x;
        };
        SetLayoutInput(0, width(minColumns), width(preferredColumns), -1);
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = std::max(1, CeilDiv(count, ConstraintCount()));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = ConstraintCount();
    } else {
        // Rows follow from the width the grid was given in the width pass.
        const RectTransform* rt = rectTransform();
        const float width = rt ? rt->size().x : 0;
        rows = std::max(1, CeilDiv(count, CellsThatFit(width - padding.Along(0), cellSize.x, spacing.x)));
    }
    const float height = padding.Along(1) + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInput(1, height, height, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const RectTransform* rt = rectTransform();
    const int count = static_cast<int>(_rectChildren.size());
    if (!rt || count == 0) return;
    // Both axes are placed together in the height pass, once the grid's own
    // width is final; the width pass only sizes the cells.
    if (axis == 0) {
        for (RectTransform* child : _rectChildren) SetChildAlongAxis(*child, 0, 0, cellSize.x);
        return;
    }
    const Vec2 size = rt->size();
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = ConstraintCount();
        if (count > columns) rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = ConstraintCount();
        if (count > rows) columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(size.x - padding.Along(0), cellSize.x, spacing.x);
        rows = CellsThatFit(size.y - padding.Along(1), cellSize.y, spacing.y);
    }
    const bool rowFirst = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, rowFirst ? columns : rows);
    int usedColumns, usedRows;
    // Only lines that hold children count towards the size: 3 children with 5 columns use 3
    // columns and 1 row. The early return on zero children keeps each upper bound at 1 or more, as
    // std::clamp needs.
    if (rowFirst) {
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                        usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 per line, child 5 lands in column 2, row 1 when filling rows, and in column 1,
        // row 2 when filling columns.
        int x = rowFirst ? i % perLine : i / perLine;
        int y = rowFirst ? i / perLine : i % perLine;
        // Mirrored within the used cells, so with 3 used columns column 2 becomes 0 and the first
        // child starts at the right edge of the block.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*_rectChildren[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*_rectChildren[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
