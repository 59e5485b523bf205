#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class BetweenShotMovement;

// Sits next to the living figure's animator, so the walk cycle's events can
// halt the zombie between steps and let it go on: the feet do not slide.
class ZombieWalkAnimHelper : public engine::Behaviour {
public:
    engine::Ref<BetweenShotMovement> movement;

    ZombieWalkAnimHelper() : engine::Behaviour(false) {}

    void PauseMovement();
    void ResumeMovement();

    void Start() override;
};

}  // namespace Kestrune
