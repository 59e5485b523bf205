#pragma once

#include "foundation/RuntimeSet.h"

namespace Kestrune {

class UIVisibleCanvasUpdateRuntimeItem;

// The animated menu items that are enabled right now; see UpdateVisibleCanvasItems.
class UIVisibleCanvasUpdateRuntimeSet
    : public TamberHelper::Sets::RuntimeSet<UIVisibleCanvasUpdateRuntimeItem> {};

}  // namespace Kestrune
