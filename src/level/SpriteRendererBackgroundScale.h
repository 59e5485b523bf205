#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Scales its object once so its sprite covers the camera's whole view.
class SpriteRendererBackgroundScale : public engine::Behaviour {
public:
    SpriteRendererBackgroundScale() : engine::Behaviour(false) {}
    void ResizeSpriteToScreen();
    // At start rather than in Awake, so the main camera of the same scene exists.
    void Start() override { ResizeSpriteToScreen(); }
};

}  // namespace Kestrune
