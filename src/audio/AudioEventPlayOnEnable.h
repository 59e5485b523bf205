#pragma once

#include <memory>

#include "audio/SimpleAudioEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// Plays its event each time its object becomes active (pooled effects use it).
class AudioEventPlayOnEnable : public engine::Behaviour {
public:
    AudioEventPlayOnEnable() : engine::Behaviour(false) {}

    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEvent;

    void OnEnable() override {
        if (audioEvent && audioSource) audioEvent->Play(audioSource.Get());
    }
};

}  // namespace Kestrune
