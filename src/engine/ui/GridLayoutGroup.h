#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, row by row (or column by column) from a
// corner. Flexible fits as many columns as the width holds; a fixed count of
// columns or rows makes the grid grow the other way, which a
// ContentSizeFitter can follow (a level select page, a hero roster).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;

    Vec2 cellSize{100, 100};  // canvas units
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  // Horizontal: fill a row before the next
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows, at least 1

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
    // How many cells of `cell` + `gap` fit in `length` (at least one).
    static int CellsThatFit(float length, float cell, float gap);
};

}  // namespace engine
