/*
 * Keeps one Voice per sounding clip and drives the back-end through virtual calls. Play adds
 * voices, stopping removes them, and FrameEnd drops finished ones and passes on volume changes.
 * Pausing stops all voices in place and shifts their start times on resume.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem() {
    _voices.reserve(VOICE_RESERVE);
}

// Stops nothing: the back-end's overrides are already gone at this point, which is why a back-end
// calls StopEverything itself.
AudioSystem::~AudioSystem() = default;

float AudioSystem::GainOf(const Voice& v) const {
    float volume = v.request.volume;
    // A main sound reads its source's volume afresh each time; a one-shot, or a sound whose source
    // is gone, keeps the volume of its request.
    if (!v.request.oneShot) {
        if (AudioSource* s = v.source.Get()) volume = std::clamp(s->volume, 0.0f, 1.0f);
    }
    if (v.request.mixer) volume *= v.request.mixer->GroupGain(v.request.group);
    return volume;
}

bool AudioSystem::Play(AudioSource& source, const PlayRequest& request) {
    if (!request.clip) return false;
    // The old main sound goes first, so it stays stopped even if the new one fails to start.
    if (!request.oneShot) Remove(source, true);
    Voice v;
    v.id = _nextId++;
    v.source = Ref<AudioSource>(&source);
    v.request = request;
    v.request.volume = std::clamp(request.volume, 0.0f, 1.0f);
    v.request.pitch = std::clamp(request.pitch, MIN_PITCH, MAX_PITCH);
    v.startTime = Time::UnscaledTime();
    float gain = GainOf(v);
    // The voice is still a local here and is moved into the list afterwards, so a back-end must
    // not keep its address.
    if (!StartVoice(v, gain)) return false;
    v.appliedGain = gain;
    if (_paused) {
        PauseVoice(v);
        v.pausedAt = v.startTime;
    }
    _voices.push_back(std::move(v));
    return true;
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // A sound started at 10, paused at 12 and resumed at 15 gets the start time 13, so it still
    // counts 2 seconds as played.
    const double now = Time::UnscaledTime();
    for (auto& v : _voices) {
        if (paused && v.pausedAt < 0.0) {
            PauseVoice(v);
            v.pausedAt = now;
        } else if (!paused && v.pausedAt >= 0.0) {
            // The pause is not part of the sound: it ends that much later.
            v.startTime += now - v.pausedAt;
            v.pausedAt = -1.0;
            ResumeVoice(v);
        }
    }
}

void AudioSystem::Remove(const AudioSource& source, bool mainOnly) {
    std::erase_if(_voices, [&](Voice& v) {
        if (v.source.Get() != &source || (mainOnly && v.request.oneShot)) return false;
        StopVoice(v);
        return true;
    });
}

void AudioSystem::StopMain(const AudioSource& source) {
    Remove(source, true);
}
void AudioSystem::StopAll(const AudioSource& source) {
    Remove(source, false);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.source.Get() == &source && VoiceActive(v); });
}

size_t AudioSystem::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return VoiceActive(v); }));
}

void AudioSystem::FrameEnd() {
    std::erase_if(_voices, [&](Voice& v) {
        // A source taken down stops its sounds on the way (OnDisable); this
        // catches one whose object vanished without it.
        if (!VoiceActive(v) || !v.source) {
            StopVoice(v);
            return true;
        }
        return false;
    });
    // appliedGain stays untouched during a simulation, so the first frame end after it sees the
    // difference and applies the current volume.
    if (_simulating) return;
    for (auto& v : _voices) {
        float gain = GainOf(v);
        if (gain != v.appliedGain) {
            SetVoiceGain(v, gain);
            v.appliedGain = gain;
        }
    }
}

void AudioSystem::StopEverything() {
    for (auto& v : _voices) StopVoice(v);
    _voices.clear();
}

}  // namespace engine
