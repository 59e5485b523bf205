#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioSource;

// Plays clips for audio sources and keeps the volume of every sound in line
// with its source and its mixer group. Back-ends (SDL_mixer, headless) supply
// the voices; this class keeps the book of what is sounding.
//
// Mixer volumes are applied to playing sounds at the end of each frame and to
// new sounds when they start. While the application is paused every voice is
// paused where it stands (a sound started meanwhile waits at its start) and
// all of them go on together when it resumes.
class AudioSystem : public EngineSystem, public CurrentInstance<AudioSystem> {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently created audio system still alive, or null.

    // What a source asks to play.
    struct PlayRequest {
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;  // 0..1, before the mixer
        float pitch = 1.0f;   // playback speed factor
        bool loop = false;
        bool oneShot = false;  // one-shots overlap; a source has one main sound at a time
        std::shared_ptr<AudioMixer> mixer;
        int group = -1;  // index into mixer->groups, -1 for none
    };
    // Starts a sound; false when the back-end could not.
    bool Play(AudioSource& source, const PlayRequest& request);
    void StopMain(const AudioSource& source);
    void StopAll(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    size_t PlayingCount() const;

    void FrameEnd() override;
    void OnApplicationPause(bool paused) override;
    // Nobody hears a simulation: volumes wait until it ends. Sounds still
    // start, play and finish, since a game may ask whether one is playing.
    void OnSimulating(bool simulating) override { _simulating = simulating; }
    bool VoicesPaused() const { return _paused; }

    // Decodes a freshly loaded clip for this back-end; false with `error`
    // (naming `displayName`) when the file cannot be played.
    virtual bool PrepareClip(AudioClip& clip, const std::string& displayName, std::string& error) = 0;
    virtual bool IsHeadless() const = 0;

    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 3.0f;
    // Voices held without allocating; a busier moment grows the list.
    static constexpr size_t VOICE_RESERVE = 256;

protected:
    struct Voice {
        uint64_t id = 0;
        Ref<AudioSource> source;
        PlayRequest request;
        double startTime = 0.0;  // unscaled seconds
        float appliedGain = -1.0f;
        int channel = -1;             // back-end's handle
        uint64_t generation = 0;      // back-end's guard against a reused handle
        std::shared_ptr<void> owned;  // back-end data that lives as long as the voice
        double pausedAt = -1.0;       // unscaled seconds when paused; negative while it plays
    };

    virtual bool StartVoice(Voice& voice, float gain) = 0;
    virtual void StopVoice(Voice& voice) = 0;
    virtual bool VoiceActive(const Voice& voice) const = 0;
    virtual void SetVoiceGain(Voice& voice, float gain) = 0;
    // A paused voice stays active: its source still counts as playing.
    virtual void PauseVoice(Voice& voice) = 0;
    virtual void ResumeVoice(Voice& voice) = 0;

    // Stops and forgets every voice; back-ends call it before they close.
    void StopEverything();

private:
    float GainOf(const Voice& voice) const;
    void Remove(const AudioSource& source, bool mainOnly);

    std::vector<Voice> _voices;
    uint64_t _nextId = 1;
    bool _paused = false;
    bool _simulating = false;
};

}  // namespace engine
