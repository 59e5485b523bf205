/*
 * Runs a barrel from its first bullet hit to its blast. BulletEnter lights the flames, lists the
 * barrel as burning and starts Fuse, which turns the timer down tick by tick, then calls Explode
 * for the damage and PlayBigExplosion for the visuals. The static list is shared by all barrels
 * and lets AnyBurning tell whether a lit one has yet to blow. The barrel object itself is not
 * destroyed here: its parts are hidden and its collider and body put out of action.
 */
#include "level/ExplodingBarrel.h"

#include <algorithm>

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "level/BarrelFlames.h"
#include "level/ExplosionHelper.h"
#include "level/GameCamera.h"

namespace Kestrune {

const int ExplodingBarrel::m_HashExplosionAnimation = engine::Animator::StringToHash(EXPLOSION_ANIMATION);
std::vector<engine::Ref<ExplodingBarrel>> ExplodingBarrel::_burningBarrels;

bool ExplodingBarrel::AnyBurning() {
    // Entries leave the list only here, when someone asks. Sweeping out destroyed barrels first is
    // what lets the test below dereference every entry left.
    std::erase_if(_burningBarrels, [](const engine::Ref<ExplodingBarrel>& b) { return !b || !b->_burning; });
    return std::any_of(_burningBarrels.begin(), _burningBarrels.end(),
                       [](const engine::Ref<ExplodingBarrel>& b) { return b->IsLive(); });
}

void ExplodingBarrel::Awake() {
    _rigidbody = engine::Ref<engine::Rigidbody2D>(gameObject()->GetComponent<engine::Rigidbody2D>());
    _collider = engine::Ref<engine::BoxCollider2D>(gameObject()->GetComponent<engine::BoxCollider2D>());
    audioSource = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    // Kept from before any blast, because PlayBigExplosion overwrites the object's scale.
    if (bigExplosion) _bigExplosionStartScale = bigExplosion->transform()->localScale();
}

void ExplodingBarrel::Start() {
    SetTimerRotation(explodeDelay);
    StartRoutine(QuietStart());
}

engine::Routine ExplodingBarrel::QuietStart() {
    // Barrels settling into place as the level starts make no noise.
    co_await engine::WaitForSeconds(bounceSoundDelay);
    // OnCollisionEnter2D stays silent while this is above zero, so the field is both the wait and
    // the mute flag.
    bounceSoundDelay = 0.0f;
}

void ExplodingBarrel::Update() {
    // The flames stay upright and with the barrel while it tumbles.
    if (barrelFlames && barrelFlames->IsLive()) {
        barrelFlames->transform()->SetPositionAndRotation(transform()->position(), 0.0f);
    }
}

void ExplodingBarrel::OnDestroy() {
    // Lets AnyBurning drop a barrel that is destroyed with its fuse still running.
    _burning = false;
}

void ExplodingBarrel::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || bounceSoundDelay > 0.0f || !audioEventBounce) return;
    if (!layerMaskWall.Value().Contains(collision.gameObject->layer())) return;
    audioEventBounce->Play(bounceAudioSource.Get());
}

void ExplodingBarrel::SetTimerRotation(float time) {
    if (!barrelTimer) return;
    const float fraction = std::clamp(time / MAX_DISPLAY_TIME_SECONDS, 0.0f, 1.0f);
    // Half the display maximum left gives -180 degrees; a longer time than the maximum holds at a
    // full turn until it falls below it.
    barrelTimer->SetRotation(-360.0f * fraction);
}

int ExplodingBarrel::BulletEnter(engine::GameObject*, engine::Vec2, engine::Vec2, int, float, engine::Vec2) {
    // Tested before anything is started, so a second bullet cannot light a second fuse.
    if (hit) return 1;
    if (barrelFlames) barrelFlames->StartRoutine(barrelFlames->PlayFlames());
    hit = true;
    _burning = true;
    _burningBarrels.emplace_back(this);
    StartRoutine(Fuse());
    return 1;
}

engine::Routine ExplodingBarrel::Fuse() {
    float countdown = explodeDelay;
    if (audioSource) audioSource->Play();
    // Each tick ends at its own deadline from the lighting, so waits that
    // overshoot by part of a frame do not add up over the fuse.
    const double litAt = engine::Time::GameTime();
    // A hair above zero is float drift from the 0.1 steps (0.5 - 5 x 0.1 > 0), not fuse left.
    for (int tick = 1; countdown > FUSE_DRIFT; ++tick) {
        // With 0.1 second ticks, tick 3 is due 0.3 seconds after lighting even if tick 2 woke
        // late. The tiny subtraction keeps rounding from pushing a wake into the next frame.
        const double deadline = litAt + FUSE_TICK * tick - 1e-6;
        co_await engine::WaitUntil([deadline] { return engine::Time::GameTime() >= deadline; });
        countdown -= FUSE_TICK;
        SetTimerRotation(countdown);
    }
    if (audioSource) audioSource->Stop();
    Explode();
    co_await PlayBigExplosion();
}

void ExplodingBarrel::Explode() {
    _exploded = true;
    ExplosionHelper::Explosion(gameObject(), transform(), explodeRadius, layerMaskBulletCollision.Value(),
                               damage);
    // Cleared only after the explosion call returns, so the barrel still counts as burning while
    // its damage is dealt.
    _burning = false;
    if (barrelTimer) barrelTimer->gameObject()->SetActive(false);
    GameCamera::BulletShake(MEDIUM);
    if (_collider) _collider->SetEnabled(false);
    // Nothing left to land on: the spent barrel no longer falls.
    if (_rigidbody) {
        // A kinematic body ignores gravity but keeps its velocity, so changing the type alone
        // would let a moving barrel drift on.
        _rigidbody->SetVelocity({});
        _rigidbody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
}

engine::Routine ExplodingBarrel::PlayBigExplosion() {
    engine::GameObject* blast = bigExplosion.Get();
    if (blast) {
        // Off the barrel, so hiding the barrel leaves the blast showing.
        blast->transform()->SetParent(transform()->parent(), true);
        blast->transform()->SetPositionAndRotation(transform()->position(), 0.0f);
        // The starting scale stands for a radius of 1: a scale of (1, 1) with radius 3 becomes (3,
        // 3).
        blast->transform()->SetLocalScale(_bigExplosionStartScale * explodeRadius);
        blast->SetActive(true);
        if (bigExplosionAnimator) bigExplosionAnimator->PlayByHash(m_HashExplosionAnimation, 0, 0.0f);
    }
    // Gives the animator a frame to act on PlayByHash before the state's length is read below.
    co_await engine::NextFrame();
    if (barrelFlames) barrelFlames->gameObject()->SetActive(false);
    if (barrelSprite) barrelSprite->SetActive(false);
    const float length = bigExplosionAnimator ? bigExplosionAnimator->CurrentStateLength() : 0.0f;
    co_await engine::WaitForSeconds(length);
    // Tested again because the blast may have been destroyed during the waits; without an animator
    // the length is 0 and it goes almost at once.
    if (bigExplosion) engine::GameObject::Destroy(bigExplosion.Get());
}

// The barrel's own audioSource is not listed, since Awake fetches it from the object.
KESTRUNE_REGISTER_TYPE(ExplodingBarrel, engine::Behaviour) {
    type.Field("barrelFlames", &ExplodingBarrel::barrelFlames)
        .Field("bigExplosion", &ExplodingBarrel::bigExplosion)
        .Field("bigExplosionAnimator", &ExplodingBarrel::bigExplosionAnimator)
        .Field("barrelSprite", &ExplodingBarrel::barrelSprite)
        .Field("barrelTimer", &ExplodingBarrel::barrelTimer)
        .Field("audioEventBounce", &ExplodingBarrel::audioEventBounce)
        .Field("bounceAudioSource", &ExplodingBarrel::bounceAudioSource)
        .Field("layerMaskWall", &ExplodingBarrel::layerMaskWall)
        .Field("layerMaskBulletCollision", &ExplodingBarrel::layerMaskBulletCollision)
        .Field("damage", &ExplodingBarrel::damage)
        .Field("explodeDelay", &ExplodingBarrel::explodeDelay)
        .Field("explodeRadius", &ExplodingBarrel::explodeRadius)
        .Field("bounceSoundDelay", &ExplodingBarrel::bounceSoundDelay);
}

}  // namespace Kestrune
