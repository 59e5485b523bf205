#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraNoise.h"
#include "level/CameraShakePower.h"

namespace engine {
class Camera;
class CameraRig;
}  // namespace engine

namespace Kestrune {

// The main camera rig's shakes: three fixed profiles, each with its own
// countdown. A stronger running shake masks a weaker one, and the camera is
// still whenever no shake runs. The gains worked out each frame are what the
// rig's noise component shows.
//
// The first camera made registers itself as the instance and finds the noise
// component on its rig; a later one does not replace it and does not shake.
class GameCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::CameraRig> virtualCamera;  // the rig that carries the noise

    struct ShakeProfile {
        float duration;       // seconds
        float amplitudeGain;  // noise amplitude factor
        float frequencyGain;  // noise frequency factor
    };
    // Indexed by CameraShakePower.
    static constexpr ShakeProfile SHAKE_PROFILES[3] = {
        {0.04f, 0.6f, 0.4f}, {0.1f, 1.0f, 1.2f}, {0.1f, 1.2f, 1.6f}};

    // Seconds left of each shake; negative once it has run out.
    float smallShakeElapsedTime = 0.0f;
    float mediumShakeElapsedTime = 0.0f;
    float largeShakeElapsedTime = 0.0f;

    // The first camera made; a later one does not replace it.
    static GameCamera* instance() { return _instance.Get(); }
    // Starts (or restarts) a shake of that power on the registered camera.
    static void BulletShake(CameraShakePower power);

    // The rig's noise component, found at creation; none without a rig.
    engine::CameraNoise* Noise() const { return _noise.Get(); }
    // The farthest any of the three shakes moves and turns the camera; none
    // without a noise component.
    engine::CameraNoise::Offset LargestShake() const;
    // This frame's noise gains.
    float AmplitudeGain() const { return _amplitudeGain; }
    float FrequencyGain() const { return _frequencyGain; }

    // Runs the countdowns by `deltaTime` seconds and works out the gains.
    void UpdateShake(float deltaTime);
    // No shake running, the noise at its start and the camera at rest, as on a camera just made.
    void StopShakes();

    void Awake() override;
    void Update() override;

private:
    float& Countdown(CameraShakePower power);

    engine::Ref<engine::CameraNoise> _noise;

    float _amplitudeGain = 0.0f;
    float _frequencyGain = 0.0f;
    static inline engine::Ref<GameCamera> _instance;
};

}  // namespace Kestrune
