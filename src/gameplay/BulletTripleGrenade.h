#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "gameplay/Bullet.h"

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

// A shell that splits into grenades (one per `spreadAngle` entry, turned by
// that many degrees from its direction of travel) when the player taps, or
// when its bounces run out exactly.
class BulletTripleGrenade : public Bullet {
public:
    std::shared_ptr<engine::Template> explosionPrefab;        // unused
    std::shared_ptr<engine::Template> grenadePrefab;          // each a bullet
    std::vector<float> spreadAngle;                           // degrees
    std::shared_ptr<TamberHelper::Events::VoidEvent> showUI;  // raised when fired
    std::shared_ptr<TamberHelper::Events::VoidEvent> hideUI;  // raised when split

    void BulletFired() override;
    void SecondaryWeaponFired() override;
    void OnFinalBounce() override;

    void SpawnGrenades();
    // `v` turned counter-clockwise by `degrees`.
    static engine::Vec2 Rotate(engine::Vec2 v, float degrees);
};

}  // namespace Kestrune
