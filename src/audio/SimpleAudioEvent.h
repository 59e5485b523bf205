#pragma once

#include <memory>
#include <vector>

#include "audio/AudioEvent.h"
#include "audio/RangedFloat.h"

namespace engine {
class AudioClip;
}

namespace Kestrune {

// One of its clips at a random volume and pitch, as a one-shot that may overlap others.
class SimpleAudioEvent : public AudioEvent {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    RangedFloat volume;  // 0..1
    RangedFloat pitch;   // playback speed factor

    // Draws clip, volume and pitch in that order; the volume and pitch stay set on the source.
    void Play(engine::AudioSource* source) override;
};

}  // namespace Kestrune
