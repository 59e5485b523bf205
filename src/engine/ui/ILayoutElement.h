#pragma once

namespace engine {

// What an element tells the layout groups about its size along one axis
// (0: width, 1: height), in canvas units. A negative value says nothing, so
// another source on the same object (or the default 0) decides. When several
// components of one object answer, the highest LayoutPriority() wins.
//
// Heights are asked after the widths have been set, so a label can answer
// with the height of its text wrapped to the width it was given.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    // Share of the leftover space this element takes, against its siblings.
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
