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
        KeyUp,
        // Everything held lets go at once, as when the app loses the player:
        // buttons and touches are cancelled (never a click, never a shot),
        // keys released.
        CancelAll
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
    static InputEvent Cancel() { return {Type::CancelAll, 0, {}, Key::None}; }
};

}  // namespace engine
