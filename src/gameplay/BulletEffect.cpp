/*
 * Plays the impact sound and counts down an optional lifetime, giving the object back to the pool
 * when the time runs out or EffectEnd is called directly.
 */
#include "gameplay/BulletEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ObjectPool.h"

namespace Kestrune {

void BulletEffect::EffectStart() {
    _timeLeft = lifetime;
    if (audioSource && audioEvent) audioEvent->Play(audioSource.Get());
}

void BulletEffect::EffectEnd() {
    _timeLeft = 0.0f;
    engine::ObjectPool::Release(gameObject());
}

void BulletEffect::Update() {
    // Covers both a lifetime of 0 and an effect already ended, so the countdown cannot release the
    // object twice.
    if (_timeLeft <= 0.0f) return;
    _timeLeft -= engine::Time::DeltaTime();
    if (_timeLeft <= 0.0f) EffectEnd();
}

void BulletEffect::OnDisable() {
    _timeLeft = 0.0f;
}

KESTRUNE_REGISTER_TYPE(BulletEffect, engine::Behaviour) {
    type.Field("audioSource", &BulletEffect::audioSource)
        .Field("audioEvent", &BulletEffect::audioEvent)
        .Field("lifetime", &BulletEffect::lifetime)
        .Method("EffectStart", &BulletEffect::EffectStart)
        .Method("EffectEnd", &BulletEffect::EffectEnd);
}

}  // namespace Kestrune
