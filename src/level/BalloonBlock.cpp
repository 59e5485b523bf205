/*
 * Pops a balloon once, whichever way it is hit. Bullets, the special weapons and touches on a
 * masked layer all end in Pop, which guards itself with `_popped`. Pop first switches off the
 * balloon's collider and sprite, then starts the word, burst and sound, releases the coins and
 * destroys the object. Effects that must outlast the balloon are moved out from under it before
 * that.
 */
#include "level/BalloonBlock.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Coin.h"
#include "level/ComicWordEffect.h"

namespace Kestrune {

void BalloonBlock::Awake() {
    _rb2d = gameObject()->GetComponent<engine::Rigidbody2D>();
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (popEffect) {
        // Out from under the balloon, so the word outlives it.
        engine::Transform* word = popEffect->transform();
        word->SetParent(transform()->parent(), true);
        // Set after the change of parent, so the word's local scale is 1 whatever the move left it
        // at.
        word->SetLocalScale({1, 1});
        popEffect->gameObject()->SetActive(false);
    }
}

// Damage and speed are ignored, as any hit pops the balloon. It returns 0 even when the balloon
// has already popped.
int BalloonBlock::BulletEnter(engine::GameObject*, engine::Vec2 hitPoint, engine::Vec2 direction, int, float,
                              engine::Vec2) {
    Pop(hitPoint, direction);
    return 0;
}

engine::GameObject* BalloonBlock::GetCollisionBaseObject() {
    return gameObject();
}

void BalloonBlock::SniperPop(engine::Vec2 hitPoint, engine::Vec2 direction) {
    Pop(hitPoint, direction);
}

void BalloonBlock::Pop(engine::Vec2 hitPoint, engine::Vec2 direction) {
    // A bullet and a spike in the same step pop it once.
    if (_popped) return;
    _popped = true;
    if (balloonCollider) balloonCollider->SetEnabled(false);
    if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
    if (popEffect) {
        popEffect->gameObject()->SetActive(true);
        popEffect->EffectStart(hitPoint, direction);
    }
    if (popParticles) {
        // The burst leaves the balloon before the sound source is attached to it, so both are
        // clear of the balloon when it is destroyed.
        popParticles->transform()->SetParent(transform()->parent(), true);
        popParticles->Play();
    }
    if (audioEventPop && audioSource) {
        // The sound finishes on the burst, which outlives the balloon.
        if (popParticles) audioSource->transform()->SetParent(popParticles->transform(), true);
        audioEventPop->Play(audioSource.Get());
    }
    // The upper bound is left out: 2 and 5 give 2, 3 or 4 coins.
    const int count = engine::Random::Range(minCoins, maxCoins);
    Coin::SpawnCoinsCone(count, transform()->position(), {0, 1}, MIN_COIN_FORCE, MAX_COIN_FORCE,
                         MIN_COIN_ANGLE, MAX_COIN_ANGLE);
    engine::GameObject::Destroy(gameObject());
}

// A touch brings no bullet direction, so the pop happens at the balloon's own position with a zero
// direction. Solid and trigger contacts share this test.
void BalloonBlock::TouchedLayer(int layer) {
    if (popBalloonMask.Contains(layer)) Pop(transform()->position(), {0, 0});
}

void BalloonBlock::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject) TouchedLayer(collision.gameObject->layer());
}

void BalloonBlock::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) TouchedLayer(other->gameObject()->layer());
}

KESTRUNE_REGISTER_TYPE(BalloonBlock, engine::Behaviour) {
    type.Field("balloonCollider", &BalloonBlock::balloonCollider)
        .Field("popBalloonMask", &BalloonBlock::popBalloonMask)
        .Field("popEffect", &BalloonBlock::popEffect)
        .Field("audioSource", &BalloonBlock::audioSource)
        .Field("audioEventPop", &BalloonBlock::audioEventPop)
        .Field("popParticles", &BalloonBlock::popParticles)
        .Field("minCoins", &BalloonBlock::minCoins)
        .Field("maxCoins", &BalloonBlock::maxCoins);
}

}  // namespace Kestrune
