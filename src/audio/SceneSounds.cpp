// The small sound and vibration behaviours placed in scenes.
#include "audio/AudioEventPlayOnEnable.h"
#include "audio/StartGameSound.h"
#include "audio/VibrationManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "progression/GameSettings.h"

namespace Kestrune {

void StartGameSound::PlaySound() {
    GameSettings* settings = GameSettings::Instance();
    // With no settings object, sound counts as on; only an existing one with soundSetting off
    // silences it.
    if (!audioSource || !audioEvent || (settings && !settings->soundSetting)) return;
    audioEvent->Play(audioSource.Get());
}

void VibrationManager::Awake() {
    // The comparison with this spares the kept manager if its Awake runs again.
    if (_instance && _instance.Get() != this) {
        // The whole game object goes, with whatever else sits on it. The return keeps the doomed
        // copy from becoming the instance.
        engine::GameObject::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<VibrationManager>(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// No method is registered, since OnEnable starts the sound; unlike PlaySound, it does not look at
// the sound setting.
KESTRUNE_REGISTER_TYPE(AudioEventPlayOnEnable, engine::Behaviour) {
    type.Field("audioSource", &AudioEventPlayOnEnable::audioSource)
        .Field("audioEvent", &AudioEventPlayOnEnable::audioEvent);
}
KESTRUNE_REGISTER_TYPE(StartGameSound, engine::Behaviour) {
    type.Field("audioEvent", &StartGameSound::audioEvent)
        .Field("audioSource", &StartGameSound::audioSource)
        .Method("PlaySound", &StartGameSound::PlaySound);
}
// These pointers name virtual methods, so a call through them runs a subclass's override. The
// static ShootBullet has no entry here.
KESTRUNE_REGISTER_TYPE(VibrationManager, engine::Behaviour) {
    type.Method("SelectionButton", &VibrationManager::SelectionButton)
        .Method("SuccessButton", &VibrationManager::SuccessButton)
        .Method("WarningButton", &VibrationManager::WarningButton)
        .Method("FailureButton", &VibrationManager::FailureButton)
        .Method("RigidButton", &VibrationManager::RigidButton)
        .Method("SoftButton", &VibrationManager::SoftButton)
        .Method("LightButton", &VibrationManager::LightButton)
        .Method("MediumButton", &VibrationManager::MediumButton)
        .Method("HeavyButton", &VibrationManager::HeavyButton);
}

}  // namespace Kestrune
