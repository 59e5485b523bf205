#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Where an interface element sits: a rectangle placed inside its parent's
// rectangle. Canvas units, top-left origin, y down (as the screen is), so an
// anchor of (0, 0) is the parent's top-left corner and (1, 1) its bottom-right.
//
// The anchors mark a box in the parent (a point when min equals max); the
// element's pivot sits `anchoredPosition` from the box's point at the same
// fraction as the pivot, and its size is the box's size plus `sizeDelta`:
//
//   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
//    "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [-80, 200]}
//
// is a bar 200 units tall along the parent's bottom edge, 40 units above it,
// with 40 units of margin left and right.
//
// The object's own Transform plays no part in the interface; `scale` and
// `rotation` turn and size the element about its pivot (children follow).
// The root of a canvas gets its rectangle from the Canvas.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of this rectangle, from its top-left
    Vec2 anchoredPosition;     // canvas units from the anchors to the pivot
    Vec2 sizeDelta{100, 100};  // canvas units added to the anchors' box
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, clockwise on screen

    // The RectTransform of the parent object, or null at a root.
    RectTransform* parentRect() const;

    // This rectangle in its own space: the pivot at (0, 0).
    Rect rect() const;
    Vec2 size() const;
    // From this element's space (pivot at the origin) to canvas units.
    Affine2 LocalToCanvas() const;
    // The element's corners in canvas units: top-left, top-right,
    // bottom-right, bottom-left.
    void GetCanvasCorners(Vec2 out[4]) const;
    // The box around the corners, canvas units (x, y: its top-left).
    Rect CanvasRect() const;
    bool ContainsCanvasPoint(Vec2 point) const;

    // Sets the size along the anchors' box, as layouts do: `size` canvas units.
    void SetSize(Vec2 size);

    // The root's parent box, set by its Canvas each frame: (0, 0, width, height).
    void SetRootBox(Rect box) { _rootBox = box; }

private:
    // The rectangle of the parent in the parent's space (or the root box).
    Rect ParentLocalRect() const;
    Affine2 ParentToCanvas() const;

    Rect _rootBox;
};

}  // namespace engine
