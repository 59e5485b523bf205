#pragma once

namespace engine {

// Keyboard keys the game reads. The device's back key arrives as Escape, so
// one check serves the phone's back button and a desktop keyboard.
enum class Key { None, Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, R, N, F1, F2 };

}  // namespace engine
