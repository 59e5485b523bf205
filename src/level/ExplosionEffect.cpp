/*
 * Starts an animation and a sound together and destroys the object once the animation's length has
 * passed.
 */
#include "level/ExplosionEffect.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace Kestrune {

void ExplosionEffect::Play() {
    if (animator && !animationName.empty()) animator->Play(animationName);
    if (audioSource && audioEvent) audioEvent->Play(audioSource.Get());
    StartRoutine(RemoveWhenPlayed());
}

engine::Routine ExplosionEffect::RemoveWhenPlayed() {
    // The length is read a frame after Play asked for the animation, so the animator has had an
    // update in which to take up the new state. Without an animator the length is 0, and the
    // object goes right after that empty wait.
    co_await engine::NextFrame();
    const float length = animator ? animator->CurrentStateLength() : 0.0f;
    co_await engine::WaitForSeconds(length);
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(ExplosionEffect, engine::Behaviour) {
    type.Field("animator", &ExplosionEffect::animator)
        .Field("animationName", &ExplosionEffect::animationName)
        .Field("audioEvent", &ExplosionEffect::audioEvent)
        .Field("audioSource", &ExplosionEffect::audioSource)
        .Method("Play", &ExplosionEffect::Play);
}

}  // namespace Kestrune
