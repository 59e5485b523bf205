#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "gameplay/HeroWeapon.h"

namespace Kestrune {

class IHeroSetup;

// The level's hero marker: where the hero stands, which way it faces, the
// weapon of the level and, with a BetweenShotMovement beside it, the path the
// hero walks between shots. The level scene creates the hero here, calls
// SetHeroData and then removes the marker.
class HeroPosition : public engine::Behaviour {
public:
    bool m_flipHero = false;  // face left
    HeroWeapon m_weapon = STANDARD_RIFLE;

    void SetHeroData(IHeroSetup* hero);

    // Previews the facing in the scene.
    void Update() override;

private:
    engine::Vec2 FacingScale() const { return m_flipHero ? engine::Vec2{-1, 1} : engine::Vec2{1, 1}; }
};

}  // namespace Kestrune
