/*
 * Turns volume changes for the sound groups into mixer parameters. The group's number picks a
 * setting, which reaches the mixer through the current manager instance. Awake sets that instance,
 * and without one, or without a mixer, the value is dropped.
 */
#include "audio/AudioManager.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace Kestrune {

void AudioSetting::SetExposedParam(float value) const {
    AudioManager* manager = AudioManager::instance();
    if (manager && manager->mixer) manager->mixer->SetFloat(exposedParam, value);
}

void AudioManager::Awake() {
    // The latest manager to wake takes over from an earlier one.
    _instance = engine::Ref<AudioManager>(this);
    for (auto& setting : audioSettings) setting.Initialize();
}

void AudioManager::Set(AudioGroups group, float value) {
    const size_t index = static_cast<size_t>(group);
    // The list is filled from registered data and may be shorter than the enum: with two entries,
    // UI (2) gets a warning instead of a read past the end.
    if (index >= audioSettings.size()) {
        engine::Log::Warning("AudioManager has no setting for volume group " + std::to_string(index));
        return;
    }
    audioSettings[index].SetExposedParam(value);
}

KESTRUNE_REGISTER_TYPE(AudioSetting, void) {
    type.Field("exposedParam", &AudioSetting::exposedParam);
}
KESTRUNE_REGISTER_TYPE(AudioManager, engine::Behaviour) {
    type.Field("mixer", &AudioManager::mixer)
        .Field("audioSettings", &AudioManager::audioSettings)
        .Method("SetMusicVolume", &AudioManager::SetMusicVolume)
        .Method("SetSFXVolume", &AudioManager::SetSFXVolume)
        .Method("SetUIVolume", &AudioManager::SetUIVolume)
        .Method("SnapshotGame", &AudioManager::SnapshotGame)
        .Method("SnapshotMusic", &AudioManager::SnapshotMusic);
}

}  // namespace Kestrune
