/*
 * Places a camera at a rig's pose each LateUpdate and adds a smooth shake. CameraNoise keeps a
 * running phase that Advance moves on and turns into an offset through Wave; CameraRig adds that
 * offset to its own pose. PlaceAtRest sets the same pose without touching the noise.
 */
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(CameraRig, Behaviour) {
    type.Field("camera", &CameraRig::camera).Field("orthographicSize", &CameraRig::orthographicSize);
}
KESTRUNE_REGISTER_TYPE(CameraNoise, Behaviour) {
    type.Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("positionAmplitude", &CameraNoise::positionAmplitude)
        .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .Field("frequency", &CameraNoise::frequency)
        .Field("seed", &CameraNoise::seed);
}

namespace {
// Two sines per channel at an uneven ratio never line up into a visible
// rhythm, and stay smooth at any frequency, unlike per-frame random jitter.
float Wave(double phase, uint32_t seed, int channel) {
    // Seed and channel pick a fixed starting angle for each sine, so equal seeds shake alike while
    // the channels differ. For seed 7 and channel 0, b is 679 thousandths of a turn.
    const double a = (seed * 2654435761u + channel * 40503u) % 1000 / 1000.0 * 2.0 * math::PI;
    const double b = (seed * 97u + channel * 7919u) % 1000 / 1000.0 * 2.0 * math::PI;
    // The weights add up to 1, so the result stays within -1 and 1. Reach relies on that.
    return static_cast<float>(0.65 * std::sin(2.0 * math::PI * phase + a) +
                              0.35 * std::sin(2.0 * math::PI * phase * 2.37 + b));
}
}  // namespace

CameraNoise::Offset CameraNoise::Advance(float seconds) {
    // Summed up step by step, so a change of frequency bends the wave without a jump. It moves on
    // at amplitudeGain 0 too.
    _phase += static_cast<double>(seconds) * frequency * frequencyGain;
    if (amplitudeGain == 0.0f) return {};
    return {{Wave(_phase, seed, 0) * positionAmplitude.x * amplitudeGain,
             Wave(_phase, seed, 1) * positionAmplitude.y * amplitudeGain},
            Wave(_phase, seed, 2) * rotationAmplitude * amplitudeGain};
}

// Takes the gain as given, not amplitudeGain. The sign is dropped: amplitude 0.15 at gain -2
// reaches 0.3.
CameraNoise::Offset CameraNoise::Reach(float gain) const {
    const float g = std::abs(gain);
    return {{std::abs(positionAmplitude.x) * g, std::abs(positionAmplitude.y) * g},
            std::abs(rotationAmplitude) * g};
}

CameraNoise* CameraRig::noise() const {
    return gameObject()->GetComponent<CameraNoise>();
}

void CameraRig::PlaceAtRest() {
    Camera* target = camera ? camera.Get() : Camera::main();
    if (!target) return;
    // At 0 or below the camera keeps its own size.
    if (orthographicSize > 0) target->orthographicSize = orthographicSize;
    target->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void CameraRig::LateUpdate() {
    Camera* target = camera ? camera.Get() : Camera::main();
    if (!target) return;
    if (orthographicSize > 0) target->orthographicSize = orthographicSize;
    CameraNoise::Offset shake;
    // Without a live noise the offset keeps its default and the phase stands still.
    if (CameraNoise* n = noise(); n && n->IsLive()) shake = n->Advance(Time::DeltaTime());
    // Added to the rig's pose, not the camera's, so the shake does not build up over frames. The
    // offset is in world axes, not turned with the rig.
    target->transform()->SetPositionAndRotation(transform()->position() + shake.position,
                                                transform()->rotation() + shake.rotation);
}

}  // namespace engine
