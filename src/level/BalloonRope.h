#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Kestrune {

class SimpleAudioEvent;

// The root of a string or rope made of BalloonString segments. Once cut, or
// once its balloon is gone, it fades out over a second and removes itself.
class BalloonRope : public engine::Behaviour {
public:
    static constexpr float FADE_SECONDS = 1.0f;

    // Every sprite under the rope, found at creation.
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteSegments;
    bool ropeCut = false;  // set when the fade-out starts
    // Played when a bullet parts the rope (a popped balloon's string goes quietly).
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<SimpleAudioEvent> audioEventSnap;
    // Frayed fibres thrown out where a bullet parts the rope.
    engine::Ref<engine::ParticleSystem> snapParticles;

    BalloonRope() : engine::Behaviour(false) {}

    // Starts the fade-out; later calls change nothing.
    void RopeCut();
    // A bullet parted it at `where`: the snap, then the fade-out.
    void Snap(engine::Vec2 where);

    void Awake() override;

private:
    engine::Routine FadeOut();
};

}  // namespace Kestrune
