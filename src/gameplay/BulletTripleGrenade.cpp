/*
 * Splits a shell into smaller bullets and counts, across all shells, how many are in flight. The
 * base class hooks BulletFired and FlightEnded change that count, and _inFlight lets each shell
 * add and remove itself once per flight. A tap or an exact end of the bounces runs SpawnGrenades
 * before DespawnBullet, because the grenades take their position and direction from the shell.
 */
#include "gameplay/BulletTripleGrenade.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "foundation/VoidEvent.h"
#include "gameplay/Hero.h"
#include "level/LevelManager.h"

namespace Kestrune {

using engine::Vec2;

Vec2 BulletTripleGrenade::Rotate(Vec2 v, float degrees) {
    const float radians = degrees * engine::math::DEG2RAD;
    const float c = std::cos(radians), s = std::sin(radians);
    // For example, (1, 0) turned by 90 degrees gives (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void BulletTripleGrenade::BulletFired() {
    if (_inFlight) return;
    _inFlight = true;
    // The old value is tested, so only the change from 0 to 1 raises the event; FlightEnded tests
    // the new value to catch the change from 1 to 0.
    if (_shellsInFlight++ == 0 && showUI) showUI->Raise();
}

void BulletTripleGrenade::FlightEnded() {
    if (!_inFlight) return;
    _inFlight = false;
    if (--_shellsInFlight == 0 && hideUI) hideUI->Raise();
}

// Also runs when a normal despawn releases the shell; _inFlight is false by then, so the count
// does not drop twice.
void BulletTripleGrenade::OnDisable() {
    // Taken back to the pool mid-flight (the level cleared away): it flies no more.
    FlightEnded();
    Bullet::OnDisable();
}

void BulletTripleGrenade::SecondaryWeaponFired() {
    SpawnGrenades();
    DespawnBullet(true);
}

void BulletTripleGrenade::OnFinalBounce() {
    // A shell ended by a bumper (bounces far below zero) releases nothing.
    if (GetBouncesLeft() == 0) SpawnGrenades();
    DespawnBullet(true);
}

void BulletTripleGrenade::SpawnGrenades() {
    if (!grenadePrefab) return;
    const Vec2 position = _rb2d ? _rb2d->position() : transform()->position();
    // The direction of the last step taken; before the first, the one fired along.
    Vec2 base =
        _transformHistory.Count() > 0 ? (position - _transformHistory.Peek().position).Normalized() : Vec2{};
    // Two fallbacks, the velocity and then +x, keep a grenade from being launched with a zero
    // direction.
    if (base == Vec2{}) base = _velocity.Normalized();
    if (base == Vec2{}) base = Vec2{1, 0};
    Hero* hero = LevelManager::GetHero();
    for (float angle : spreadAngle) {
        engine::GameObject* go = engine::ObjectPool::Spawn(grenadePrefab, position, 0.0f);
        Bullet* grenade = go ? go->GetComponent<Bullet>() : nullptr;
        if (!grenade) {
            engine::Log::Error("BulletTripleGrenade: the grenade template '" + grenadePrefab->ResourcePath() +
                               "' has no Bullet");
            if (go) engine::ObjectPool::Release(go);
            // The remaining angles use the same template, so trying them would fail the same way.
            return;
        }
        if (hero) hero->AddBullet(grenade);
        grenade->FireBullet(Rotate(base, angle), false);
    }
}

KESTRUNE_REGISTER_TYPE(BulletTripleGrenade, Bullet) {
    type.Field("explosionPrefab", &BulletTripleGrenade::explosionPrefab)
        .Field("grenadePrefab", &BulletTripleGrenade::grenadePrefab)
        .Field("spreadAngle", &BulletTripleGrenade::spreadAngle)
        .Field("showUI", &BulletTripleGrenade::showUI)
        .Field("hideUI", &BulletTripleGrenade::hideUI)
        .Method("SpawnGrenades", &BulletTripleGrenade::SpawnGrenades);
}

}  // namespace Kestrune
