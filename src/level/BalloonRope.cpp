/*
 * Fades out a balloon's rope and then destroys it. Awake gathers the sprite renderers, and FadeOut
 * lowers their alpha together frame by frame. RopeCut starts the fade quietly, while Snap adds a
 * sound and a burst first. `ropeCut` keeps all of this to a single run.
 */
#include "level/BalloonRope.h"

#include "audio/SimpleAudioEvent.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void BalloonRope::Awake() {
    spriteSegments.clear();
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        spriteSegments.emplace_back(r);
}

void BalloonRope::RopeCut() {
    if (ropeCut) return;
    StartRoutine(FadeOut());
}

void BalloonRope::Snap(engine::Vec2 where) {
    // Tested before RopeCut is called, because the fade sets the flag and would silence the snap.
    if (!ropeCut) {
        if (audioEventSnap && audioSource) audioEventSnap->Play(audioSource.Get());
        if (snapParticles) {
            snapParticles->transform()->SetPosition(where);
            snapParticles->Play();
        }
    }
    RopeCut();
}

engine::Routine BalloonRope::FadeOut() {
    // Tested again here and set before the first wait, so a second fade ends without touching the
    // sprites.
    if (ropeCut) co_return;
    ropeCut = true;
    float t = 1.0f;
    while (true) {
        for (const auto& sprite : spriteSegments) {
            if (sprite) sprite->SetAlpha(t);
        }
        co_await engine::NextFrame();
        // A frame lasting a tenth of FADE_SECONDS takes 0.1 off the alpha, whatever the frame
        // rate.
        t -= engine::Time::DeltaTime() / FADE_SECONDS;
        if (t < 0.0f) break;
    }
    for (auto it = spriteSegments.rbegin(); it != spriteSegments.rend(); ++it) {
        if (*it) engine::GameObject::Destroy((*it)->gameObject());
    }
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(BalloonRope, engine::Behaviour) {
    type.Field("audioSource", &BalloonRope::audioSource)
        .Field("audioEventSnap", &BalloonRope::audioEventSnap)
        .Field("snapParticles", &BalloonRope::snapParticles)
        .Method("RopeCut", &BalloonRope::RopeCut);
}

}  // namespace Kestrune
