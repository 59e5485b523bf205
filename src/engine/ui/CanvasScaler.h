#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scales a canvas from a reference layout: a screen of referenceResolution
// pixels shows the canvas at scale 1. `matchWidthOrHeight` 0 keeps the width
// fixed in canvas units (a taller phone shows more height), 1 keeps the
// height; values between blend the two on a logarithmic scale, so halving the
// width and doubling the height at 0.5 leaves the scale at 1.
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    // Output pixels per canvas unit on an output of `outputSize` pixels.
    float ScaleFactorFor(Vec2 outputSize) const;
};

}  // namespace engine
