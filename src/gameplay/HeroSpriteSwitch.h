#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Marks the object that holds a hero's aim sprite; it has no fields or logic.
class HeroSpriteSwitch : public engine::Behaviour {
public:
    HeroSpriteSwitch() : Behaviour(false) {}
};

}  // namespace Kestrune
