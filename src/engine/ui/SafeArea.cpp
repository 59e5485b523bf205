#include "engine/ui/SafeArea.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(SafeArea, Behaviour) {}

void SafeArea::Apply(const Canvas& canvas) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const float scale = canvas.scaleFactor();
    const Rect px = Screen::SafeArea(canvas.size() * scale);
    const Rect safe{px.x / scale, px.y / scale, px.width / scale, px.height / scale};  // canvas units
    // Anchors as fractions of the parent's box on the canvas: exact for the
    // usual unturned parents (the canvas root or a full-screen panel).
    const RectTransform* parent = rt->parentRect();
    const Rect box = parent ? parent->CanvasRect() : Rect{0, 0, canvas.size().x, canvas.size().y};
    if (box.width <= 0 || box.height <= 0) return;
    rt->anchorMin = {(safe.x - box.x) / box.width, (safe.y - box.y) / box.height};
    rt->anchorMax = {(safe.x + safe.width - box.x) / box.width, (safe.y + safe.height - box.y) / box.height};
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

}  // namespace engine
