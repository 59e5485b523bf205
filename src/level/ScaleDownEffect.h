#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Kestrune {

// Shrinks its object to `targetScale` over `scaleTime`, then destroys it
// (the pieces of a broken crate).
class ScaleDownEffect : public engine::Behaviour {
public:
    float scaleTime = 1.0f;      // seconds
    engine::Vec2 targetScale{};  // local scale at the end

    // Needs the object active: an inactive object's routine would never run.
    void StartEffect();

private:
    engine::Routine Shrink();

    engine::Vec2 originalScale{1, 1};
    float currentTime = 0.0f;  // seconds left
};

}  // namespace Kestrune
