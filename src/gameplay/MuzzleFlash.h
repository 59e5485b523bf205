#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Kestrune {

// The flash at the muzzle, on its own object at the hero's fire point.
class MuzzleFlash : public engine::Behaviour {
public:
    static const int HashMuzzleAnimation;  // state "MuzzleFlash"

    engine::Ref<engine::Animator> animator;

    MuzzleFlash() : Behaviour(false) {}

    // Turns the flash along the unit vector `direction` and plays it from the start.
    void PlayMuzzleFlash(engine::Vec2 direction);
};

}  // namespace Kestrune
