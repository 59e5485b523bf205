/*
 * Holds a flat list of volume groups and works out the linear gain a sound gets from its group and
 * that group's parents. Groups name their parents as text; OnAfterLoad turns the names into
 * indices in _parents, which GroupGain then follows. It has to run again whenever groups are
 * added, removed, reordered or given another parent, since the indices are not refreshed
 * elsewhere. Volume changes need no such step, because gains are computed from the current
 * decibels on each call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(AudioMixerGroup, void) {
    type.Field("name", &AudioMixerGroup::name)
        .Field("parent", &AudioMixerGroup::parent)
        .Field("volumeParameter", &AudioMixerGroup::volumeParameter)
        .Field("volume", &AudioMixerGroup::volume);
}

KESTRUNE_REGISTER_TYPE(AudioMixer, engine::Asset) {
    type.Field("groups", &AudioMixer::groups);
}

std::string AudioMixer::Label() const {
    if (!ResourcePath().empty()) return ResourcePath();
    return Name().empty() ? std::string("AudioMixer") : "AudioMixer '" + Name() + "'";
}

// -20 dB gives 0.1, 0 dB gives 1 and 20 dB gives 10.
float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > MIN_DECIBELS)) return 0.0f;  // NaN reads as silent too
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    // Unexposed groups have an empty volumeParameter, so an empty name must match nothing or it
    // would hit the first of them. When two groups share a parameter, the first one gets the
    // value.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const AudioMixerGroup& g) {
        return !parameter.empty() && g.volumeParameter == parameter;
    });
    if (it == groups.end()) {
        Log::Warning(Label() + ": no group exposes the volume parameter '" + std::string(parameter) + "'");
        return false;
    }
    // Checked apart from the range because clamp lets NaN through unchanged.
    if (std::isnan(decibels)) {
        Log::Warning(Label() + ": '" + std::string(parameter) + "' was set to a value that is not a number");
        return false;
    }
    it->volume = std::clamp(decibels, MIN_DECIBELS, MAX_DECIBELS);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& g : groups) {
        if (!parameter.empty() && g.volumeParameter == parameter) {
            decibels = g.volume;
            return true;
        }
    }
    return false;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Multiplies the gains up the chain: a group at -20 dB under a parent at -20 dB gives 0.1 * 0.1 =
// 0.01. One silent stage silences everything below it. An index outside the list gives 1.
float AudioMixer::GroupGain(int group) const {
    float gain = 1.0f;
    // Bounded by the group count: a parent chain is checked for loops at load.
    for (size_t steps = 0; group >= 0 && group < static_cast<int>(groups.size()) && steps < groups.size();
         ++steps) {
        gain *= DecibelsToGain(groups[group].volume);
        // Before OnAfterLoad has filled _parents, a group counts as having no parent.
        group = group < static_cast<int>(_parents.size()) ? _parents[group] : -1;
    }
    return gain;
}

// Problems are logged and the mixer stays usable: duplicates are kept, and lookups by name find
// the first.
void AudioMixer::OnAfterLoad() {
    const std::string file = ResourcePath().empty() ? Label() : ResourcePath() + ".json";
    std::set<std::string> names, params;
    for (auto& g : groups) {
        if (g.name.empty()) Log::Error(file + ": a group has no name");
        if (!names.insert(g.name).second) Log::Error(file + ": two groups are named '" + g.name + "'");
        if (!g.volumeParameter.empty() && !params.insert(g.volumeParameter).second) {
            Log::Error(file + ": two groups expose the volume parameter '" + g.volumeParameter + "'");
        }
        g.volume = std::clamp(g.volume, MIN_DECIBELS, MAX_DECIBELS);
    }
    // Starts from "no parent" for every group, so a rerun keeps no stale links and a rejected
    // parent simply stays at -1.
    _parents.assign(groups.size(), -1);
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].parent.empty()) continue;
        int p = FindGroup(groups[i].parent);
        if (p < 0 || p == static_cast<int>(i)) {
            Log::Error(file + ": group '" + groups[i].name + "' names the parent '" + groups[i].parent +
                       "', which is not another group of this mixer; it goes straight to the output");
            continue;
        }
        _parents[i] = p;
    }
    // A loop of parents would scale a sound by itself forever: cut it where found.
    for (size_t i = 0; i < groups.size(); ++i) {
        // With groups 0 and 1 as each other's parents, the walk from 0 visits 1 and meets 0 again,
        // so 0 loses its parent. The walk from 1 then ends at 0, and 1 keeps its own.
        std::set<int> seen{static_cast<int>(i)};
        for (int p = _parents[i]; p >= 0; p = _parents[p]) {
            if (!seen.insert(p).second) {
                Log::Error(file + ": the parents of group '" + groups[i].name +
                           "' go round in a loop; it goes straight to the output");
                _parents[i] = -1;
                break;
            }
        }
    }
}

}  // namespace engine
