#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Canvas;

// Fits its RectTransform to the canvas minus the screen's safe-area insets,
// so what lies inside stays clear of a notch or a home bar. Put it on a
// full-screen panel under the canvas root; anchors, size and position are
// set every frame by the UI system before layouts run.
class SafeArea : public Behaviour {
public:
    SafeArea() : Behaviour(false) {}

    // Fits the rectangle for `canvas` (the canvas this element is drawn in).
    void Apply(const Canvas& canvas);
};

}  // namespace engine
