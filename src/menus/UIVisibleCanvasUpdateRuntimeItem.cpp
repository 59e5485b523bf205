#include "menus/UIVisibleCanvasUpdateRuntimeItem.h"

#include <algorithm>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "menus/UpdateVisibleCanvasItems.h"

namespace Kestrune {

void UIVisibleCanvasUpdateRuntimeItem::OnEnable() {
    if (!RuntimeSet)
        engine::Log::Warning("'" + gameObject()->Name() +
                             "': animated menu item without a RuntimeSet never animates");
    else if (!canvas)
        engine::Log::Warning("'" + gameObject()->Name() +
                             "': animated menu item without a canvas never animates");
    RuntimeSetItem::OnEnable();
}

void UpdateVisibleCanvasItems(UIVisibleCanvasUpdateRuntimeSet& set) {
    // A copy to walk, each entry checked against the live set: an update that
    // switches items off must neither skip the rest nor reach a departed one.
    // The copy's storage is kept from frame to frame (a nested walk, should an
    // update ever start one, takes a copy of its own).
    static std::vector<UIVisibleCanvasUpdateRuntimeItem*> reused;
    static bool walking = false;
    std::vector<UIVisibleCanvasUpdateRuntimeItem*> nested;
    std::vector<UIVisibleCanvasUpdateRuntimeItem*>& items = walking ? nested : reused;
    const bool outermost = !walking;
    walking = true;
    items.assign(set.Items.begin(), set.Items.end());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        UIVisibleCanvasUpdateRuntimeItem* item = *it;
        if (std::find(set.Items.begin(), set.Items.end(), item) == set.Items.end()) continue;
        if (item->canvas && item->canvas->enabled()) item->UpdateRuntimeItem();
    }
    if (outermost) walking = false;
}

KESTRUNE_REGISTER_TYPE(UIVisibleCanvasUpdateRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(UIVisibleCanvasUpdateRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &UIVisibleCanvasUpdateRuntimeItem::RuntimeSet)
        .Field("canvas", &UIVisibleCanvasUpdateRuntimeItem::canvas);
}

}  // namespace Kestrune
