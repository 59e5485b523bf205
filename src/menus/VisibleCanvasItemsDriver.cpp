/*
 * Hands its set to UpdateVisibleCanvasItems on each Update and does nothing while no set is
 * assigned; the set arrives through the registered field.
 */
#include "menus/VisibleCanvasItemsDriver.h"

#include "engine/assets/TypeBuilder.h"
#include "menus/UIVisibleCanvasUpdateRuntimeSet.h"
#include "menus/UpdateVisibleCanvasItems.h"

namespace Kestrune {

void VisibleCanvasItemsDriver::Update() {
    if (visibleCanvasItemsUpdateSet) UpdateVisibleCanvasItems(*visibleCanvasItemsUpdateSet);
}

KESTRUNE_REGISTER_TYPE(VisibleCanvasItemsDriver, engine::Behaviour) {
    type.Field("visibleCanvasItemsUpdateSet", &VisibleCanvasItemsDriver::visibleCanvasItemsUpdateSet);
}

}  // namespace Kestrune
