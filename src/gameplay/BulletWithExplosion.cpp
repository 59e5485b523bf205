/*
 * Turns the end of a grenade's flight into a blast. A tap or the last bounce calls Explosion if
 * its flag is set; otherwise the tap does nothing and the last bounce ends the bullet like a plain
 * one.
 */
#include "gameplay/BulletWithExplosion.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/ExplosionEffect.h"
#include "level/ExplosionHelper.h"
#include "level/GameCamera.h"

namespace Kestrune {

void BulletWithExplosion::SecondaryWeaponFired() {
    if (explodeOnSecondary) Explosion();
}

void BulletWithExplosion::OnFinalBounce() {
    if (explodeOnFinalBounce) {
        Explosion();
    } else {
        DespawnBullet(false);
    }
}

void BulletWithExplosion::Explosion() {
    // Where the grenade is now: a move asked for in this step has not happened yet.
    const engine::Vec2 at = _rb2d ? _rb2d->position() : transform()->position();
    // The blast helper is given the transform, so this puts the damage at the same point as the
    // visual effect.
    transform()->SetPosition(at);
    if (explosionPrefab) {
        engine::GameObject* blast = engine::Instantiate(*explosionPrefab, at, 0.0f);
        // The look is optional: without a template or an ExplosionEffect the damage below is still
        // dealt.
        if (auto* effect = blast ? blast->GetComponent<ExplosionEffect>() : nullptr) effect->Play();
    }
    ExplosionHelper::Explosion(gameObject(), transform(), explosionRadius, layerMaskBulletCollision.Value(),
                               explosionDamage);
    GameCamera::BulletShake(MEDIUM);
    // Has to come last, because it hands the object, whose transform the blast needs, straight
    // back to the pool.
    DespawnBullet(true);
}

KESTRUNE_REGISTER_TYPE(BulletWithExplosion, Bullet) {
    type.Field("explosionPrefab", &BulletWithExplosion::explosionPrefab)
        .Field("explosionDamage", &BulletWithExplosion::explosionDamage)
        .Field("explosionRadius", &BulletWithExplosion::explosionRadius)
        .Field("explodeOnFinalBounce", &BulletWithExplosion::explodeOnFinalBounce)
        .Field("explodeOnSecondary", &BulletWithExplosion::explodeOnSecondary)
        .Field("layerMaskBulletCollision", &BulletWithExplosion::layerMaskBulletCollision)
        .Method("Explosion", &BulletWithExplosion::Explosion);
}

}  // namespace Kestrune
