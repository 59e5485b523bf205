#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Overrides the sizes an element reports to the layout group above it,
// canvas units; a negative value leaves that one to the element's graphic.
// `ignoreLayout` takes the element out of its group's layout altogether.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    LayoutElement() : Behaviour(false) {}

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;  // above the graphics' 0, so these win

    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace engine
