#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "foundation/RuntimeSetItem.h"
#include "menus/UICanvasRuntimeSet.h"

namespace Kestrune {

// Lists its object's canvas in the screen registry while the item is enabled.
// A canvas that is merely switched off stays listed; the registry's queries
// skip it, so toggling a screen's canvas costs no registration.
class UICanvasRuntimeItem
    : public TamberHelper::Sets::RuntimeSetItem<UICanvasRuntimeItem, UICanvasRuntimeSet> {
public:
    UICanvasRuntimeItem() : RuntimeSetItem(false) {}

    // None until the item is first enabled, or when its object has no canvas.
    engine::Canvas* canvas() const { return _canvas.Get(); }

    void OnEnable() override;

private:
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace Kestrune
