#pragma once

#include <memory>
#include <vector>

#include "audio/AudioEvent.h"

namespace Kestrune {

struct CompositeEntry {
    std::shared_ptr<AudioEvent> Event;
    float Weight = 1.0f;
};

// Plays one of its events, chosen with probability proportional to its weight.
class CompositeAudioEvent : public AudioEvent {
public:
    std::vector<CompositeEntry> Entries;

    void Play(engine::AudioSource* source) override;
};

}  // namespace Kestrune
