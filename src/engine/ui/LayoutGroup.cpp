/*
 * Shared machinery for groups that place children: choosing which children take part, storing the
 * measured sizes per axis, and turning alignment and padding into positions. A derived group calls
 * CollectChildren and SetLayoutInput while measuring, then StartOffset and SetChildAlongAxis while
 * placing.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(LayoutPadding, void) {
    type.Field("left", &LayoutPadding::left)
        .Field("right", &LayoutPadding::right)
        .Field("top", &LayoutPadding::top)
        .Field("bottom", &LayoutPadding::bottom);
}

KESTRUNE_REGISTER_TYPE(LayoutGroup, Behaviour) {
    // These numbers must follow the enum's order, three per row, because AlignmentOnAxis splits
    // the value into column and row.
    TypeRegistry::Get().AddEnum(typeid(LayoutAlignment), {{"UpperLeft", 0},
                                                          {"UpperCenter", 1},
                                                          {"UpperRight", 2},
                                                          {"MiddleLeft", 3},
                                                          {"MiddleCenter", 4},
                                                          {"MiddleRight", 5},
                                                          {"LowerLeft", 6},
                                                          {"LowerCenter", 7},
                                                          {"LowerRight", 8}});
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// Rebuilds the list in child order, which is also the placing order. The pointers are not owned,
// so the list has to be rebuilt after children are removed.
void LayoutGroup::CollectChildren() {
    _rectChildren.clear();
    GameObject* self = gameObject();
    for (int i = 0; i < self->ChildCount(); ++i) {
        GameObject* child = self->Child(i);
        if (!child->activeSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const auto* element = child->GetComponent<LayoutElement>();
        // A LayoutElement that is not live cannot exclude its child, even with ignoreLayout set.
        if (element && element->IsLive() && element->ignoreLayout) continue;
        _rectChildren.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInput(int axis, float min, float preferred, float flexible) {
    _min[axis] = min;
    _preferred[axis] = preferred;
    _flexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int index = static_cast<int>(childAlignment);
    // The remainder gives the column and the integer division the row: MiddleRight is 5, so 5 % 3
    // = 2 gives 1 across and 5 / 3 = 1 gives 0.5 down.
    return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const RectTransform* rt = rectTransform();
    const float available = rt ? LayoutUtility::Axis(rt->size(), axis) : 0;
    // Negative when the block is too long: it then overflows at the end if aligned to the start,
    // and on both sides if centred.
    const float surplus = available - (requiredSpace + padding.Along(axis));
    return padding.Start(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // The child's size before its anchors move: a stretched child keeps the
    // size it had rather than collapsing to its sizeDelta.
    if (size < 0) size = LayoutUtility::Axis(child.size(), axis);
    // With both anchors at 0 on this axis the parent's size no longer contributes, so sizeDelta is
    // the child's whole size.
    LayoutUtility::Axis(child.anchorMin, axis) = 0;
    LayoutUtility::Axis(child.anchorMax, axis) = 0;
    LayoutUtility::Axis(child.sizeDelta, axis) = size;
    // anchoredPosition locates the pivot, not the edge: an edge at 30 with size 100 and pivot 0.5
    // gives 80.
    LayoutUtility::Axis(child.anchoredPosition, axis) = pos + size * LayoutUtility::Axis(child.pivot, axis);
}

}  // namespace engine
