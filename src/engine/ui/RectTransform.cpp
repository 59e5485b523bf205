/*
 * Turns anchors, pivot, offset and size into a rectangle and a matrix to canvas units. Sizes and
 * matrices are worked out recursively through the parents up to the root box, and nothing is
 * cached, so a change to a parent shows at the next query and deep trees cost more per call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(RectTransform, Component) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("scale", &RectTransform::scale)
        .Field("rotation", &RectTransform::rotation);
}

// Looks at the direct parent only. If that has no RectTransform, this element counts as a root and
// is placed in _rootBox.
RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* parent = parentRect()) return parent->rect();
    return _rootBox;
}

Affine2 RectTransform::ParentToCanvas() const {
    if (const RectTransform* parent = parentRect()) return parent->LocalToCanvas();
    return Affine2{};
}

// Anchors 0 to 1 in a parent 800 wide with a sizeDelta of -80 give 720; equal anchors give
// sizeDelta alone.
Vec2 RectTransform::size() const {
    const Rect parent = ParentLocalRect();
    return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine2 RectTransform::LocalToCanvas() const {
    const Rect parent = ParentLocalRect();
    const float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
    // For a parent box from 0 to 600 in y, both y anchors at 1 and an anchoredPosition of -40, the
    // pivot lands at 560.
    const Vec2 pivotInParent{minX + (maxX - minX) * pivot.x + anchoredPosition.x,
                             minY + (maxY - minY) * pivot.y + anchoredPosition.y};
    // Affine2::TRS turns counter-clockwise with y up, which is clockwise on a y-down screen.
    return ParentToCanvas() * Affine2::TRS(pivotInParent, rotation, scale);
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
    const Rect r = rect();
    const Affine2 m = LocalToCanvas();
    out[0] = m.TransformPoint({r.x, r.y});
    out[1] = m.TransformPoint({r.x + r.width, r.y});
    out[2] = m.TransformPoint({r.x + r.width, r.y + r.height});
    out[3] = m.TransformPoint({r.x, r.y + r.height});
}

Rect RectTransform::CanvasRect() const {
    Vec2 c[4];
    GetCanvasCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsCanvasPoint(Vec2 point) const {
    const Affine2 m = LocalToCanvas();
    // A scale of zero on this element or one above it leaves no inverse to take, so such an
    // element contains no point.
    if (std::abs(m.Determinant()) < 1e-12f) return false;  // scaled to nothing
    return rect().Contains(m.Inverse().TransformPoint(point));
}

// Solves size() for sizeDelta with the anchors kept: a width of 300 across a stretched parent of
// 800 stores -500. The result holds for the parent's present size, so a parent that is resized
// later changes this size too if the anchors are apart.
void RectTransform::SetSize(Vec2 s) {
    const Rect parent = ParentLocalRect();
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.width,
                 s.y - (anchorMax.y - anchorMin.y) * parent.height};
}

}  // namespace engine
