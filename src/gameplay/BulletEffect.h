#pragma once

#include <memory>

#include "audio/SimpleAudioEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// The impact a bullet leaves at a wall bounce: a pooled object that sounds
// when started and goes back to the pool when its animation ends.
class BulletEffect : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEvent;
    // Seconds after EffectStart at which the effect returns itself to the pool,
    // for effects whose animation does not call EffectEnd; 0 waits for the call.
    float lifetime = 0.0f;

    void EffectStart();
    // Back to the pool; the end of the effect's animation calls it.
    void EffectEnd();

    void Update() override;
    void OnDisable() override;

private:
    float _timeLeft = 0.0f;  // seconds; counting only while above 0
};

}  // namespace Kestrune
