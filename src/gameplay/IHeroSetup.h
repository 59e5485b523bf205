#pragma once

#include "engine/core/Math.h"
#include "gameplay/HeroWeapon.h"

namespace Kestrune {

class BetweenShotMovement;

// What a hero marker sets up on the hero created at it.
class IHeroSetup {
public:
    virtual ~IHeroSetup() = default;

    // (-1, 1) faces left, (1, 1) right.
    virtual void SetStartingScale(engine::Vec2 startScale) = 0;
    virtual void SetNewHeroWeapon(HeroWeapon newHeroWeapon) = 0;
    // The path walked between shots; null for none.
    virtual void SetMovement(BetweenShotMovement* newMovement) = 0;
};

}  // namespace Kestrune
