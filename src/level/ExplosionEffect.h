#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// A free-standing blast look (a grenade's): plays once with its sound, then
// removes itself when its animation has run.
class ExplosionEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::string animationName;
    std::shared_ptr<SimpleAudioEvent> audioEvent;
    engine::Ref<engine::AudioSource> audioSource;

    ExplosionEffect() : Behaviour(false) {}

    void Play();

private:
    engine::Routine RemoveWhenPlayed();
};

}  // namespace Kestrune
