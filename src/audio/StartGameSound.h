#pragma once

#include <memory>

#include "audio/SimpleAudioEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// A sound wired to a button or an animation event; silent while sound is switched off.
class StartGameSound : public engine::Behaviour {
public:
    StartGameSound() : engine::Behaviour(false) {}

    std::shared_ptr<SimpleAudioEvent> audioEvent;
    engine::Ref<engine::AudioSource> audioSource;

    void PlaySound();
};

}  // namespace Kestrune
