/*
 * Measures and places children in a line for both the row and the column group.
 * CalculateLayoutInput adds up the children's sizes along the line, or takes the largest across
 * it, and stores the totals in the base class. SetLayout reads those totals back to share out the
 * actual size, so measuring an axis has to come before placing it. Both get each child's figures
 * from ChildSizes, so they agree on what a child asks for.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
    type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // An uncontrolled child reports its current size as both minimum and preferred, so shrinking
    // the group never squeezes its slot.
    if (!controlSize) {
        min = preferred = LayoutUtility::Axis(child.size(), axis);
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises a smaller share to 1 but keeps a larger one: a child with flexible 3 still gets three
    // times the share of a child with 0.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    // The list is gathered on the width pass only; the height pass and both SetLayout calls reuse
    // it, so axis 0 must be measured first.
    if (axis == 0) CollectChildren();
    const float pad = padding.Along(axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True for a column's widths and a row's heights.
    const bool across = _vertical != (axis == 1);  // the axis the children do not follow each other on
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (const RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, so the last one comes off. With padding 10 + 10,
    // spacing 5 and minimums 50 and 70: 20 + 55 + 75 - 5 = 145.
    if (!across && !_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeping the preferred total at or above the minimum makes the divisor in SetLayout positive
    // whenever the two differ.
    SetLayoutInput(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const RectTransform* rt = rectTransform();
    if (!rt || _rectChildren.empty()) return;
    const float size = LayoutUtility::Axis(rt->size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = _vertical != (axis == 1);
    const int count = static_cast<int>(_rectChildren.size());
    auto childAt = [&](int i) -> RectTransform& {
        return *_rectChildren[reverseArrangement ? count - 1 - i : i];
    };

    if (across) {
        const float inner = size - padding.Along(axis);
        for (int i = 0; i < count; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            // In a group 200 wide with 10 padding on each side, inner is 180. A child with minimum
            // 50 and preferred 120 gets 120, or the full 180 if it is flexible. A minimum above
            // 180 wins and the child overflows.
            const float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = LayoutUtility::Axis(child.size(), axis);
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, -1);
            }
        }
        return;
    }

    float pos = padding.Start(axis);
    float perFlexible = 0;
    const float surplus = size - PreferredSize(axis);
    if (surplus > 0) {
        if (FlexibleSize(axis) == 0) {
            // StartOffset adds the padding itself, so it is taken out of the total here. Size 300,
            // preferred 200 including 10 + 10 padding, centred: the surplus is 100 and pos becomes
            // 10 + 50 = 60.
            pos = StartOffset(axis, PreferredSize(axis) - padding.Along(axis));
        } else if (FlexibleSize(axis) > 0) {
            perFlexible = surplus / FlexibleSize(axis);
        }
    }
    // Short of room: every child between its minimum and preferred size alike.
    float minToPreferred = 0;
    // Equal totals would divide by zero. Otherwise, with totals of 100 and 200 and a size of 150,
    // the factor is 0.5, and a child ranging from 40 to 80 gets 60.
    if (MinSize(axis) != PreferredSize(axis)) {
        minToPreferred = math::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
    }
    for (int i = 0; i < count; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        // Flexible shares come on top of the preferred size, since perFlexible is non-zero only
        // when the group exceeds its preferred total. A surplus of 100 over shares 1 and 3 adds 25
        // and 75.
        const float childSize = math::Lerp(min, preferred, minToPreferred) + flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned inside its slot: 50 in a slot of 80,
            // centred, moves 15 further along.
            const float own = LayoutUtility::Axis(child.size(), axis);
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, -1);
        }
        // Advances by the slot, not the child's own size, so an uncontrolled child still takes up
        // the room it was allotted.
        pos += childSize + spacing;
    }
}

}  // namespace engine
