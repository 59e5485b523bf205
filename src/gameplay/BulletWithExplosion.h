#pragma once

#include <memory>

#include "gameplay/Bullet.h"

namespace Kestrune {

// A grenade: it explodes when its bounces run out, or when the player taps
// while it flies, and ends there. It explodes at most once.
class BulletWithExplosion : public Bullet {
public:
    std::shared_ptr<engine::Template> explosionPrefab;  // the blast look; carries an ExplosionEffect
    int explosionDamage = 2;
    float explosionRadius = 0.5f;  // world units
    bool explodeOnFinalBounce = true;
    bool explodeOnSecondary = true;
    TamberHelper::Variables::LayerMaskReference layerMaskBulletCollision;  // what the blast reaches

    void SecondaryWeaponFired() override;
    void OnFinalBounce() override;

    void Explosion();
};

}  // namespace Kestrune
