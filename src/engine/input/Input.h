#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

// What behaviours read: the current input system's state for this frame.
// Without an input system (a bare world in a test) nothing is pressed.
//
//   if (engine::Input::GetMouseButtonDown(0)) TouchStarted();
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // True with GetMouseButtonUp when the release was a cancel, not a lift.
    static bool GetMouseButtonCancelled(int button);
    static Vec2 mousePosition();  // screen pixels, origin top-left, y down

    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // -1 asks about the pointer in general, 0 and up about that finger.
    static bool IsPointerOverUI(int pointerId = -1);
};

}  // namespace engine
