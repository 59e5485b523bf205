#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, `spacing` canvas units apart.
//
// Along the row (or column) a controlled child gets a size between its
// minimum and preferred sizes as the room allows, plus a share of what is
// left by its flexible size; across it, the room inside the padding (no more
// than its preferred size unless it is flexible). Uncontrolled children keep
// their own size and are only moved. childForceExpand makes every child at
// least flexible 1, so the children spread over the whole group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;  // last child first

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

public:
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;

    bool _vertical;
};

}  // namespace engine
