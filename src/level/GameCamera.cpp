/*
 * Turns shake requests into noise gains on the camera rig. BulletShake sets a countdown on the
 * registered camera; Update runs the countdowns, lets the strongest running one choose the gains
 * and copies these to the noise component. The countdowns and gains are the state shared between
 * the two steps, so a request shows from the camera's next Update on.
 */
#include "level/GameCamera.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {
namespace {

// Runs during static initialisation to make the enum's names known to the type registry. The
// numbers must stay equal to the enum's values, which also index SHAKE_PROFILES.
[[maybe_unused]] const bool shakePowerNames = [] {
    engine::TypeRegistry::Get().AddEnum(typeid(CameraShakePower),
                                        {{"SMALL", 0}, {"MEDIUM", 1}, {"LARGE", 2}});
    return true;
}();

}  // namespace

void GameCamera::BulletShake(CameraShakePower power) {
    GameCamera* camera = _instance.Get();
    // Reduced motion: the hit still reads from the comic words and sounds.
    if (!camera || power < SMALL || power > LARGE || PlayerOptions::ReducedMotion()) return;
    // The countdown is set, not added to, so rapid hits of one power extend the shake to at most
    // one full duration from the last hit.
    camera->Countdown(power) = SHAKE_PROFILES[power].duration;
}

float& GameCamera::Countdown(CameraShakePower power) {
    switch (power) {
        case LARGE:
            return largeShakeElapsedTime;
        case MEDIUM:
            return mediumShakeElapsedTime;
        default:
            return smallShakeElapsedTime;
    }
}

engine::CameraNoise::Offset GameCamera::LargestShake() const {
    if (!_noise) return {};
    float gain = 0.0f;
    for (const ShakeProfile& profile : SHAKE_PROFILES) gain = std::max(gain, profile.amplitudeGain);
    return _noise->Reach(gain);
}

// Goes from the strongest to the weakest. The first countdown not yet negative sets the gains,
// while weaker ones go on running beneath it. A lone large shake of 0.1 s at 0.04 s a frame leaves
// 0.06, 0.02, then -0.02: two frames at amplitude 1.2, and the third is still.
void GameCamera::UpdateShake(float deltaTime) {
    bool strongestFound = false;
    for (CameraShakePower power : {LARGE, MEDIUM, SMALL}) {
        float& left = Countdown(power);
        if (left < 0.0f) continue;
        left -= deltaTime;
        if (!strongestFound) {
            strongestFound = true;
            _amplitudeGain = SHAKE_PROFILES[power].amplitudeGain;
            _frequencyGain = SHAKE_PROFILES[power].frequencyGain;
        }
    }
    // This must come after the loop, which sets gains even for a countdown that ends in this
    // frame. The frequency keeps its last value, which shows nothing at zero amplitude.
    if (largeShakeElapsedTime <= 0.0f && mediumShakeElapsedTime <= 0.0f && smallShakeElapsedTime <= 0.0f) {
        _amplitudeGain = 0.0f;
        smallShakeElapsedTime = 0.0f;
    }
}

void GameCamera::StopShakes() {
    smallShakeElapsedTime = mediumShakeElapsedTime = largeShakeElapsedTime = 0.0f;
    _amplitudeGain = _frequencyGain = 0.0f;
    if (_noise) _noise->Rewind();
    if (virtualCamera) virtualCamera->PlaceAtRest();
}

void GameCamera::Awake() {
    if (_instance) return;
    _instance = engine::Ref<GameCamera>(this);
    if (virtualCamera) _noise = engine::Ref<engine::CameraNoise>(virtualCamera->noise());
}

void GameCamera::Update() {
    // The countdowns run without a rig too, so the shake state stays readable
    // in scenes that draw nothing.
    UpdateShake(engine::Time::DeltaTime());
    if (!virtualCamera || !_noise) return;
    _noise->amplitudeGain = _amplitudeGain;
    _noise->frequencyGain = _frequencyGain;
}

// The countdowns are run-time state, not authored data.
KESTRUNE_REGISTER_TYPE(GameCamera, engine::Behaviour) {
    type.Field("mainCamera", &GameCamera::mainCamera).Field("virtualCamera", &GameCamera::virtualCamera);
}

}  // namespace Kestrune
