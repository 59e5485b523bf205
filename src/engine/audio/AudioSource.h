#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixer;

// Plays sounds from a game object. One main sound at a time (clip, Play,
// Stop), and any number of overlapping one-shots (PlayOneShot) that take the
// volume and pitch set at the moment they start.
//
// Disabling the source or its object stops everything it plays. Without an
// audio system (a bare world) nothing is heard and isPlaying stays false.
class AudioSource : public Behaviour {
public:
    AudioSource() : Behaviour(false) {}

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1; the main sound follows changes while it plays
    float pitch = 1.0f;   // playback speed factor, 0.05..3
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled
    // The mixer group the sound goes through; none: straight to the output.
    std::shared_ptr<AudioMixer> outputMixer;
    std::string outputGroup;

    void Play();
    void Stop();
    // The main sound or a one-shot still sounding.
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Begin(const std::shared_ptr<AudioClip>& what, float playVolume, bool oneShot);
    int ResolveGroup();

    bool _warnedGroup = false;
};

}  // namespace engine
