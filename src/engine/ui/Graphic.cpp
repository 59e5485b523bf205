/*
 * Supplies the default hit test and paint bounds of a drawable element, both taken from the
 * RectTransform on the same object.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Graphic, Behaviour) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vec2 canvasPoint) const {
    // Without a RectTransform this test never hits, and GetCanvasBounds leaves out untouched.
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

bool Graphic::GetCanvasBounds(Rect& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    out = rt->CanvasRect();
    return true;
}

}  // namespace engine
