/*
 * Keeps the display settings in file-level variables, without a lock, and works out the part of an
 * output that the insets leave free.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
ScreenInsets g_insets;
bool g_fullScreen = false;
}  // namespace

bool Screen::FullScreen() {
    return g_fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    g_fullScreen = fullScreen;
}

ScreenInsets Screen::SafeAreaInsets() {
    return g_insets;
}

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    // Insets are stored already clamped, so SafeArea can add them without checking signs.
    g_insets = {std::max(0.0f, insets.top), std::max(0.0f, insets.right), std::max(0.0f, insets.bottom),
                std::max(0.0f, insets.left)};
}

Rect Screen::SafeArea(Vec2 outputSize) {
    const ScreenInsets& i = g_insets;
    const auto clampAxis = [](float length, float before, float after, float& start, float& extent) {
        length = std::max(0.0f, length);
        if (before + after > length) {
            // Overlapping insets: the area shrinks to the point where they meet, in proportion.
            const float k = before + after > 0 ? length / (before + after) : 0;
            // With length 100, before 150 and after 50, k is 0.5: start becomes 75, and the
            // remaining 25 is the far inset scaled alike.
            start = before * k;
            extent = 0;
            return;
        }
        start = before;
        extent = length - before - after;
    };
    Rect r;
    clampAxis(outputSize.x, i.left, i.right, r.x, r.width);
    clampAxis(outputSize.y, i.top, i.bottom, r.y, r.height);
    return r;
}

void Screen::KeepAwake() {
    SDL_DisableScreenSaver();
}

}  // namespace engine
