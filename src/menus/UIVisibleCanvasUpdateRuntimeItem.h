#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "foundation/RuntimeSetItem.h"
#include "menus/UIVisibleCanvasUpdateRuntimeSet.h"

namespace Kestrune {

// Base of menu items that animate only while their screen is visible. The
// item gets no Update of its own: UpdateVisibleCanvasItems calls
// UpdateRuntimeItem once per frame while `canvas` is enabled, so time on a
// hidden screen does not pass for it.
class UIVisibleCanvasUpdateRuntimeItem
    : public TamberHelper::Sets::RuntimeSetItem<UIVisibleCanvasUpdateRuntimeItem,
                                                UIVisibleCanvasUpdateRuntimeSet> {
public:
    UIVisibleCanvasUpdateRuntimeItem() : RuntimeSetItem(false) {}

    engine::Ref<engine::Canvas> canvas;  // the screen whose visibility gates the item

    void OnEnable() override;

    virtual void UpdateRuntimeItem() {}
};

}  // namespace Kestrune
