#pragma once

#include "engine/core/Math.h"

namespace engine {

// Edges of the output that a notch, rounded corners or a home bar may cover,
// in output pixels.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// The display as the interface sees it. The platform sets the safe-area
// insets: a phone backend from the system, the desktop from `--safe-area`
// (SDL reports none on the desktop); they are zero until then.
class Screen {
public:
    static ScreenInsets SafeAreaInsets();
    // Negative insets count as 0.
    static void SetSafeAreaInsets(ScreenInsets insets);
    // The part of an output of `outputSize` pixels clear of the insets
    // (x, y: top-left). Insets that meet or cross leave an empty area where
    // they meet, never a negative one.
    static Rect SafeArea(Vec2 outputSize);
    // Whether the game fills the display (the desktop window; a phone always
    // does). The window follows a change at its next event pump; F11 or
    // Alt+Enter in the window toggle it.
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
    // Keeps the display from dimming or locking while the game runs (it has no
    // touch for long stretches while a level plays itself out).
    static void KeepAwake();
};

}  // namespace engine
