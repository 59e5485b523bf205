#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixer;
}

namespace Kestrune {

class AudioManager;

enum class AudioGroups { Music = 0, SFX = 1, UI = 2 };

// One volume group: the name of the mixer parameter that carries its level.
struct AudioSetting {
    std::string exposedParam;

    void Initialize() {}
    // Sets the group's level in decibels on the manager's mixer (0 full, -80 silent).
    void SetExposedParam(float value) const;
};

// Routes the music, effects and interface volumes through the mixer.
class AudioManager : public engine::Behaviour {
public:
    AudioManager() : engine::Behaviour(false) {}

    std::shared_ptr<engine::AudioMixer> mixer;
    std::vector<AudioSetting> audioSettings;  // indexed by AudioGroups

    static AudioManager* instance() { return _instance.Get(); }

    void SetMusicVolume(float value) { Set(AudioGroups::Music, value); }
    void SetSFXVolume(float value) { Set(AudioGroups::SFX, value); }
    void SetUIVolume(float value) { Set(AudioGroups::UI, value); }
    void SnapshotGame() {}
    void SnapshotMusic() {}

    void Awake() override;

private:
    void Set(AudioGroups group, float value);
    static inline engine::Ref<AudioManager> _instance;
};

}  // namespace Kestrune
