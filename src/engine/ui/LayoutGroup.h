#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;

// Inner margins of a layout group, canvas units:
//   "padding": {"left": 20, "right": 20, "top": 40, "bottom": 0}
struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Along(int axis) const { return axis == 0 ? left + right : top + bottom; }
    float Start(int axis) const { return axis == 0 ? left : top; }
};

// Where children sit when they leave room over.
enum class LayoutAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Base of the groups that place their children. A group takes its active
// children that have a RectTransform (and no LayoutElement with
// ignoreLayout), pins their anchors to its top-left corner and sets their
// anchoredPosition and size. It also reports the size its children need, so
// a group inside a group, or a ContentSizeFitter, can size it.
//
// The UI system runs every group once per frame, before the pointer events
// and again before drawing: widths first (children before parents, then
// parents before children), then heights the same way.
class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    LayoutPadding padding;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;

    // Children first: works out MinSize/PreferredSize/FlexibleSize on `axis`.
    virtual void CalculateLayoutInput(int axis) = 0;
    // Parents first: places the children along `axis`.
    virtual void SetLayout(int axis) = 0;

    float MinSize(int axis) const override { return _min[axis]; }
    float PreferredSize(int axis) const override { return _preferred[axis]; }
    float FlexibleSize(int axis) const override { return _flexible[axis]; }

    // The children laid out by the last CalculateLayoutInput(0).
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

protected:
    LayoutGroup() : Behaviour(false) {}

    RectTransform* rectTransform() const;
    void CollectChildren();
    void SetLayoutInput(int axis, float min, float preferred, float flexible);
    // 0, 0.5 or 1: where childAlignment puts spare room's share before the children.
    float AlignmentOnAxis(int axis) const;
    // The offset from this rectangle's top/left edge of a block of children
    // `requiredSpace` long on `axis`, aligned in the room inside the padding.
    float StartOffset(int axis, float requiredSpace) const;
    // Pins `child` to the top-left and puts its top/left edge `pos` from ours;
    // a negative `size` keeps the child's size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    std::vector<RectTransform*> _rectChildren;  // reused every frame

private:
    float _min[2] = {0, 0}, _preferred[2] = {0, 0}, _flexible[2] = {-1, -1};
};

}  // namespace engine
