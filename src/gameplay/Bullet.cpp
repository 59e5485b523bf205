/*
 * Flies a bullet by casting rays and asking its kinematic body to move, from launch until the
 * object returns to the pool. FixedUpdate runs Step while the flight lasts and Settle once
 * DespawnBullet has ended it. Step reports contacts that are passed through by way of EnterOnce
 * and hands wall hits to Bounce, which spends the bounce count. When that count runs out, the
 * virtual OnFinalBounce decides how the flight ends, so the bullet may already be back in the pool
 * when it returns. Awake has to run first, since it supplies the body and the layer masks that
 * each step relies on.
 */
#include "gameplay/Bullet.h"

#include <cmath>
#include <span>

#include "audio/VibrationManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/ObjectPool.h"
#include "gameplay/BulletEffect.h"
#include "gameplay/IBulletCollision.h"
#include "level/GameCamera.h"

namespace Kestrune {

using engine::GameObject;
using engine::Vec2;

namespace {
// Only a starting capacity: the list can grow past 16, and clear() keeps its storage, so later
// flights of the same pooled object reuse it.
constexpr int ENTERED_COLLISIONS_RESERVE = 16;
}

Bullet::Bullet() : _transformHistory(HISTORY_CAPACITY) {}

void Bullet::Awake() {
    _destroyWallLayer = engine::LayerMask::NameToLayer("DestroyBulletWall");
    _rb2d = engine::Ref<engine::Rigidbody2D>(gameObject()->GetComponent<engine::Rigidbody2D>());
    if (!_rb2d) {
        engine::Log::Error("Bullet '" + gameObject()->Name() +
                           "' has no Rigidbody2D; add a kinematic one to its template");
    } else if (!_rb2d->isKinematic()) {
        // Only the bullet moves itself: a dynamic body would also fall and be pushed.
        _rb2d->SetKinematic(true);
    }
    // Kept apart from wallContactFilter: the inside test in Step builds its own filter from this
    // value, and Step compares the two masks before telling the wall ray that it starts outside.
    wallMaskValue = layerMaskWall.Value().value;
    wallContactFilter.SetLayerMask(layerMaskWall.Value());
    _zombieContactFilter.SetLayerMask(layerMaskZombie.Value());
    // Lets the zombie ray report trigger colliders as well as solid ones.
    _zombieContactFilter.useTriggers = true;
    if (spriteObject) _spriteTransform = engine::Ref<engine::Transform>(spriteObject->transform());
    _enteredCollisions.reserve(ENTERED_COLLISIONS_RESERVE);
}

void Bullet::OnDisable() {
    // A bullet disabled during its wait must not be released again by a later FixedUpdate or
    // DespawnBullet(true).
    _releasePending = false;
}

void Bullet::FireBullet(Vec2 direction, bool playShotAudio) {
    if (spriteObject) spriteObject->SetActive(true);
    _currentBounceCount = bounceCount;
    _velocity = direction * speed;
    _enteredCollisions.clear();
    // A pooled object still holds the path of its last flight; left in place, stepping back out of
    // a wall could throw the bullet to a spot from that flight.
    _transformHistory.Clear();
    _releasePending = false;
    _despawned = false;
    // Forces a turn on the first step, even if the new velocity happens to equal the one the
    // sprite was last turned to.
    _spriteTurned = false;
    VibrationManager::ShootBullet();
    if (playShotAudio && fireAudioEvent && shotAudioSource) fireAudioEvent->Play(shotAudioSource.Get());
    // Comes last so that an override finds the flight fully set up.
    BulletFired();
}

void Bullet::DespawnBullet(bool releaseNow) {
    if (_despawned) {
        // Cuts the wait short. After the release _releasePending is false, so further calls do
        // nothing.
        if (releaseNow && _releasePending) ReleaseObject();
        return;
    }
    // Set before the signal and the hook: a listener that calls DespawnBullet again lands in the
    // guard above instead of ending the flight twice.
    _despawned = true;
    onDespawned.Emit(this);
    FlightEnded();
    // Cleared only after the signal and the hook, which can still read the final velocity. Settle
    // then falls from rest.
    _velocity = Vec2{};
    if (spriteObject) spriteObject->SetActive(false);
    if (releaseNow) {
        ReleaseObject();
    } else {
        _releasePending = true;
        _releaseIn = DESPAWN_DELAY;
    }
}

void Bullet::ReleaseObject() {
    _releasePending = false;
    engine::ObjectPool::Release(gameObject());
}

void Bullet::FixedUpdate() {
    const float dt = engine::Time::FixedDeltaTime();
    if (_releasePending) {
        // Counted in physics steps: at 0.02 seconds each, the 0.7 second delay lasts about 35 of
        // them.
        _releaseIn -= dt;
        if (_releaseIn <= 0.0f) {
            ReleaseObject();
            // The object belongs to the pool now, so it must not take another step.
            return;
        }
    }
    if (!_rb2d) return;
    if (_despawned) {
        Settle(dt);
    } else {
        Step(dt);
    }
}

// Gravity is added before the move: with gravity 10 and dt 0.02, the first step from rest reaches
// a speed of 0.2 and falls 0.004, the second 0.4 and 0.008. With gravity 0 the step has no length
// and the bullet stays where it ended.
void Bullet::Settle(float dt) {
    _velocity.y -= gravity * dt;
    const Vec2 step = _velocity * dt;
    const float distance = step.Length();
    if (distance <= 0.0f) return;
    const Vec2 position = _rb2d->position();
    // Falls until it meets a wall, and rests there.
    if (engine::Physics2D::Raycast(position, _velocity.Normalized(), wallContactFilter,
                                   std::span<engine::RaycastHit2D>(hits.data(), 1), distance) > 0) {
        _velocity = Vec2{};
        return;
    }
    _rb2d->MovePosition(position + step);
}

void Bullet::Step(float dt) {
    // Every ray of this step runs along the direction the step began with.
    const Vec2 dir = _velocity.Normalized();
    const Vec2 position = _rb2d->position();

    // Inside a wall (one moved onto the bullet): step back along the recorded
    // path; with nothing recorded, being inside counts as a bounce.
    engine::Collider2D* inside = nullptr;
    // Uses the same trigger setting as the wall ray, so both agree on what counts as a wall.
    engine::ContactFilter2D insideFilter =
        engine::ContactFilter2D::ForMask(engine::LayerMask(wallMaskValue), wallContactFilter.useTriggers);
    if (engine::Physics2D::OverlapPoint(position, insideFilter, std::span<engine::Collider2D*>(&inside, 1)) >
        0) {
        if (_transformHistory.Count() > 0) {
            // Going back takes up the whole step: no ray is cast, no gravity added and nothing
            // recorded. If the wall covers that spot too, the next step takes another entry, until
            // none is left.
            const HistoryItem back = _transformHistory.Pop();
            _rb2d->MovePosition(back.position);
            _velocity = back.velocity;
            return;
        }
        // There is no surface to report, hence the zero normal. The wall stays in the entered list
        // while the bullet is stuck, because the clearing further down is not reached, so it is
        // told once.
        EnterOnce(inside->gameObject(), position, dir, Vec2{});
        // Costs one bounce per step spent inside, which bounds the time a stuck bullet can last:
        // with 10 left, the tenth such step calls OnFinalBounce.
        _currentBounceCount -= 1;
        _velocity *= velocityBounceSlowdown;
        if (_currentBounceCount <= 0) OnFinalBounce();
        return;
    }

    _velocity.y -= gravity * dt;
    const Vec2 step = _velocity * dt;
    const float distance = step.Length();

    // Zombies: passed through, each thing told once per crossing.
    const int zombieHits = engine::Physics2D::Raycast(position, dir, _zombieContactFilter, hits, distance);
    if (zombieHits == 0) {
        // A step without hits ends the crossing, and the same thing can be hit again later. While
        // the ray still finds anything, the whole list is kept, even for things already left
        // behind.
        _enteredCollisions.clear();
    } else {
        // These results have to be used up before the wall ray, which writes into the same buffer
        // from index 0.
        for (int i = 0; i < zombieHits; ++i) {
            EnterOnce(hits[i].collider->gameObject(), hits[i].point, dir, hits[i].normal);
        }
    }

    // Walls: the nearest one only. With no zombie told of a hit, the world is as
    // the inside test above left it, which found the bullet in no wall.
    const bool outsideWalls = zombieHits == 0 && wallContactFilter.useLayerMask &&
                              wallContactFilter.layerMask.value == wallMaskValue;
    const int wallHits = engine::Physics2D::Raycast(
        position, dir, wallContactFilter, std::span<engine::RaycastHit2D>(hits.data(), 1), distance,
        outsideWalls ? engine::RayStart::OUTSIDE : engine::RayStart::ANYWHERE);
    if (wallHits == 0) {
        _rb2d->MovePosition(position + step);
    } else if (hits[0].collider->gameObject()->layer() == _destroyWallLayer) {
        // Ends the flight without a reflection, an impact effect or a BulletEnter call.
        DespawnBullet(false);
    } else {
        Bounce(hits[0], dir);
    }
    // A bounce may have ended the flight at once (a grenade exploding).
    if (!IsLive()) return;

    // Turned only when the velocity changed: most steps fly straight on.
    if (_spriteTransform && (!_spriteTurned || _velocity != _spriteVelocity)) {
        // The factor turns radians into degrees: a velocity of (0, 2) gives 90, and rotation 0
        // means flight along +x.
        _spriteTransform->SetRotation(std::atan2(_velocity.y, _velocity.x) * 57.29578f);
        _spriteVelocity = _velocity;
        _spriteTurned = true;
    }
    // The move asked for above is carried out by the physics update after this step.
    _transformHistory.Push(HistoryItem{position, _velocity});
}

void Bullet::Bounce(const engine::RaycastHit2D& hit, Vec2 direction) {
    GameObject* wall = hit.collider->gameObject();
    // A velocity of (3, -4) on a floor with normal (0, 1) becomes (3, 4). From a hit at (2, 0) the
    // body is then sent to (2.03, 0.04), clear of the surface, and the rest of the step's distance
    // is dropped.
    _velocity = Vec2::Reflect(_velocity, hit.normal);
    _rb2d->MovePosition(hit.point + _velocity * BOUNCE_CLEARANCE);
    GameCamera::BulletShake(SMALL);
    SpawnImpact(hit.point);
    // The price of a plain wall. A target sets its own: 0 makes the bounce free, and a large value
    // pushes the count far below zero, which is why the test at the end is <= 0.
    int cost = 1;
    if (auto* target = wall->GetComponent<IBulletCollision>()) {
        // Walls are told the launch speed, not the slowed-down one.
        cost = target->BulletEnter(gameObject(), hit.point, direction, damage, speed, hit.normal);
    }
    _currentBounceCount -= cost;
    _velocity *= velocityBounceSlowdown;
    if (_currentBounceCount <= 0) OnFinalBounce();
}

// Contacts are remembered by base object, so several colliders that name the same base count as
// one thing. Without a base, the collider's own object stands in.
void Bullet::EnterOnce(GameObject* object, Vec2 point, Vec2 direction, Vec2 normal) {
    auto* target = object->GetComponent<IBulletCollision>();
    if (!target) return;
    GameObject* base = target->GetCollisionBaseObject();
    if (!base) base = object;
    for (const auto& entered : _enteredCollisions) {
        if (entered.Get() == base) return;
    }
    // Passes the current speed, unlike Bounce, which passes the launch speed.
    target->BulletEnter(gameObject(), point, direction, damage, _velocity.Length(), normal);
    _enteredCollisions.emplace_back(base);
}

void Bullet::SpawnImpact(Vec2 point) {
    if (!effectPrefab) return;
    GameObject* effect = engine::ObjectPool::Spawn(effectPrefab, point, 0.0f);
    if (!effect) return;
    // A pooled effect has to be started on every spawn, since its countdown was zeroed when it was
    // disabled.
    if (auto* impact = effect->GetComponent<BulletEffect>()) impact->EffectStart();
}

KESTRUNE_REGISTER_TYPE(Bullet, engine::Behaviour) {
    type.Field("speed", &Bullet::speed)
        .Field("bounceCount", &Bullet::bounceCount)
        .Range(0, 1000)
        .Field("damage", &Bullet::damage)
        .Field("ignoreBumpers", &Bullet::ignoreBumpers)
        .Field("spriteObject", &Bullet::spriteObject)
        .Field("effectPrefab", &Bullet::effectPrefab)
        .Field("gravity", &Bullet::gravity)
        .Field("fireAudioEvent", &Bullet::fireAudioEvent)
        .Field("layerMaskWall", &Bullet::layerMaskWall)
        .Field("layerMaskZombie", &Bullet::layerMaskZombie)
        .Field("velocityBounceSlowdown", &Bullet::velocityBounceSlowdown)
        .Field("wallContactFilter", &Bullet::wallContactFilter)
        .Method("DespawnBullet", &Bullet::DespawnBullet)
        .Method("ReleaseObject", &Bullet::ReleaseObject)
        .Method("SetBouncesLeft", &Bullet::SetBouncesLeft)
        .Method("SecondaryWeaponFired", &Bullet::SecondaryWeaponFired);
}

}  // namespace Kestrune
