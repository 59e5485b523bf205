/*
 * Turns a component's settings into play requests for the current AudioSystem, which owns the
 * sounds; the source itself keeps no handle to them. Play and PlayOneShot both go through Begin,
 * which copies pitch, loop, mixer and group into the request. Changing those fields therefore
 * affects only sounds started later.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(AudioSource, engine::Behaviour) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("outputMixer", &AudioSource::outputMixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

// Returns -1, straight to the output, when no group is set or the name is unknown. The warning
// appears once per source, even if outputGroup is changed to another unknown name later.
int AudioSource::ResolveGroup() {
    if (!outputMixer || outputGroup.empty()) return -1;
    int group = outputMixer->FindGroup(outputGroup);
    if (group < 0 && !_warnedGroup) {
        _warnedGroup = true;
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->Name() : std::string("?")) +
                     "': mixer '" + outputMixer->ResourcePath() + "' has no group '" + outputGroup +
                     "'; its sounds go straight to the output");
    }
    return group;
}

// `what` must not be null, since the warning reads its name; both callers check first. Without an
// audio system it fails silently, while a source that is not live gets a warning.
bool AudioSource::Begin(const std::shared_ptr<AudioClip>& what, float playVolume, bool oneShot) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return false;
    if (!IsLive()) {
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->Name() : std::string("?")) +
                     "' is disabled and cannot play '" + what->Name() + "'");
        return false;
    }
    AudioSystem::PlayRequest r;
    r.clip = what;
    r.volume = playVolume;
    r.pitch = pitch;
    r.loop = oneShot ? false : loop;
    r.oneShot = oneShot;
    r.mixer = outputMixer;
    r.group = ResolveGroup();
    return audio->Play(*this, r);
}

void AudioSource::Play() {
    if (!clip) return;
    Begin(clip, volume, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->StopMain(*this);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->Name() : std::string("?")) +
                     "': PlayOneShot was given no clip");
        return;
    }
    // The product is limited to 0..1 when the system takes the request: a volume of 0.5 with a
    // scale of 3 plays at 1, not 1.5.
    Begin(oneShot, volume * volumeScale, true);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Unlike Stop, this ends the one-shots as well.
void AudioSource::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->StopAll(*this);
}

}  // namespace engine
