/*
 * Fills the screen registry and answers which registered screen is on top. An enabled item first
 * looks up its object's canvas and then registers through its base class; the set later reads that
 * canvas back from each item.
 */
#include "menus/UICanvasRuntimeItem.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Kestrune {

void UICanvasRuntimeItem::OnEnable() {
    _canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!_canvas)
        engine::Log::Warning("UICanvasRuntimeItem on '" + gameObject()->Name() +
                             "': no Canvas on its object; it never counts as the top screen");
    if (!RuntimeSet)
        engine::Log::Warning("UICanvasRuntimeItem on '" + gameObject()->Name() +
                             "': no RuntimeSet set; the screen is not registered");
    // Runs after the lookup, so an item that joins the set already has its canvas.
    RuntimeSetItem::OnEnable();
}

engine::Canvas* UICanvasRuntimeSet::GetTopSortedCanvas() const {
    engine::Canvas* best = nullptr;
    // From the last registered down, replacing only on a strictly higher
    // order: among equals the latest registration stays on top.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        engine::Canvas* canvas = (*it)->canvas();
        if (!canvas || !canvas->enabled()) continue;
        // With orders 5, 7, 7 in registration order, the last 7 is taken first, and neither the
        // equal 7 nor the 5 replaces it.
        if (!best || canvas->sortOrder > best->sortOrder) best = canvas;
    }
    return best;
}

KESTRUNE_REGISTER_TYPE(UICanvasRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(UICanvasRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &UICanvasRuntimeItem::RuntimeSet);
}

}  // namespace Kestrune
