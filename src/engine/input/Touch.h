#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as it stands in the current frame. A touch that
// ended is still reported (phase Ended) in the frame it ended in.
struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 deltaPosition;  // screen pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
