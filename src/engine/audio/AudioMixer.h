#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// One volume stage of a mixer. A sound routed to a group is scaled by the
// group's gain and by those of its parents.
struct AudioMixerGroup {
    std::string name;
    std::string parent;           // empty: directly under the mixer's output
    std::string volumeParameter;  // name under which the volume is exposed; empty: not exposed
    float volume = 0.0f;          // decibels; 0 full, -80 and below silent
};

// A mixer asset ("Audio/MainMixer.json"):
//
//   {"type": "AudioMixer", "groups": [
//       {"name": "Master", "volumeParameter": "MasterVolume"},
//       {"name": "Music", "parent": "Master", "volumeParameter": "MusicVolume"},
//       {"name": "SFX", "parent": "Master", "volumeParameter": "SFXVolume"}]}
//
// Volumes are set through their exposed parameters, in decibels, and keep
// the last value set for as long as the asset is loaded.
class AudioMixer : public Asset {
public:
    static constexpr float MIN_DECIBELS = -80.0f;  // silent
    static constexpr float MAX_DECIBELS = 20.0f;

    // A mixer filled in code calls OnAfterLoad once its groups are set.
    std::vector<AudioMixerGroup> groups;

    // Linear gain of a level in decibels: 10^(dB/20), and 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);

    // False (with a warning) when no group exposes `parameter`, or the value is
    // not a number. Values are kept within MIN_DECIBELS..MAX_DECIBELS.
    bool SetFloat(std::string_view parameter, float decibels);
    // False when no group exposes `parameter`; `decibels` is then left alone.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Index into `groups`, or -1.
    int FindGroup(std::string_view name) const;
    // The gain of a group including its parents; 1 for -1.
    float GroupGain(int group) const;

    void OnAfterLoad() override;

private:
    std::string Label() const;

    std::vector<int> _parents;  // per group: index of the parent, -1 for none
};

}  // namespace engine
