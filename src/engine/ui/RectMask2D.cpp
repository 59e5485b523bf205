/*
 * Computes clip boxes in canvas units and tests points against them. IsVisibleAt walks from the
 * element's own object up to the root and stops at the first live mask that excludes the point.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(RectMask2D, Behaviour) {}

Rect RectMask2D::CanvasClipRect() const {
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->CanvasRect() : Rect{};
}

std::optional<Rect> RectMask2D::Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width),
                y1 = std::min(a->y + a->height, b.y + b.height);
    // For spans 0..10 and 20..30, x0 is 20 and x1 is 10; the width of -10 becomes 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool RectMask2D::IsVisibleAt(const Component& element, Vec2 canvasPoint) {
    for (const GameObject* g = element.gameObject(); g; g = g->parent()) {
        const auto* mask = g->GetComponent<RectMask2D>();
        if (mask && mask->IsLive() && !mask->CanvasClipRect().Contains(canvasPoint)) return false;
    }
    return true;
}

}  // namespace engine
