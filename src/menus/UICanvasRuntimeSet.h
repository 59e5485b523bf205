#pragma once

#include "foundation/RuntimeSet.h"

namespace engine {
class Canvas;
}

namespace Kestrune {

class UICanvasRuntimeItem;

// The screens that carry a registry item and are enabled right now, so code
// can ask which one the player is looking at without searching the scene.
class UICanvasRuntimeSet : public TamberHelper::Sets::RuntimeSet<UICanvasRuntimeItem> {
public:
    // The enabled canvas with the highest sort order; on equal orders the one
    // registered last. None when every registered canvas is switched off.
    engine::Canvas* GetTopSortedCanvas() const;
};

}  // namespace Kestrune
