#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

// A raw input event as a back-end reports it, before the input system folds
// it into per-frame state.
struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp
    };

    Type type = Type::MouseMove;
    int id = 0;     // mouse button (0 left, 1 right, 2 middle) or finger id
    Vec2 position;  // screen pixels, origin top-left, y down
    Key key = Key::None;

    static InputEvent Mouse(Type type, int button, Vec2 position) {
        return {type, button, position, Key::None};
    }
    static InputEvent Finger(Type type, int finger, Vec2 position) {
        return {type, finger, position, Key::None};
    }
    static InputEvent Keyboard(Type type, Key key) { return {type, 0, {}, key}; }
};

}  // namespace engine
