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
    const std::vector<UIVisibleCanvasUpdateRuntimeItem*> items = set.Items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        UIVisibleCanvasUpdateRuntimeItem* item = *it;
        if (std::find(set.Items.begin(), set.Items.end(), item) == set.Items.end()) continue;
        if (item->canvas && item->canvas->enabled()) item->UpdateRuntimeItem();
    }
}

KESTRUNE_REGISTER_TYPE(UIVisibleCanvasUpdateRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(UIVisibleCanvasUpdateRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &UIVisibleCanvasUpdateRuntimeItem::RuntimeSet)
        .Field("canvas", &UIVisibleCanvasUpdateRuntimeItem::canvas);
}

}  // namespace Kestrune
