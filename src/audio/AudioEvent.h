#pragma once

#include "engine/assets/Asset.h"

namespace engine {
class AudioSource;
}

namespace Kestrune {

// A sound as data: it knows how to play itself on a source, so callers only
// say when. Repeated plays vary, so hits never sound the same twice.
class AudioEvent : public engine::Asset {
public:
    virtual void Play(engine::AudioSource* source) = 0;
};

}  // namespace Kestrune
