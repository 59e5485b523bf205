#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Removes a one-shot effect (a blood spurt) once its animator's current state
// has played through, plus `delay`.
class AnimationAutoDestroy : public engine::Behaviour {
public:
    float delay = 0.0f;  // seconds after the animation

    void Start() override;

private:
    engine::Routine DestroyAfter(float seconds);
};

}  // namespace Kestrune
