#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace Kestrune {

class UIVisibleCanvasUpdateRuntimeSet;

// Drives the animated menu items of a scene that has no game manager (a
// stand-in page, a gallery): once per frame, as the game manager does.
class VisibleCanvasItemsDriver : public engine::Behaviour {
public:
    std::shared_ptr<UIVisibleCanvasUpdateRuntimeSet> visibleCanvasItemsUpdateSet;

    void Update() override;
};

}  // namespace Kestrune
