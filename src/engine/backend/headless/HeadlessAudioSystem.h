#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Audio without a device: nothing is heard, every sound that starts is
// written down, and a sound counts as playing for its clip's length (scaled
// by pitch, in real seconds, a pause not counted), so isPlaying behaves as it
// would with sound.
// Only the latest PLAY_RECORD_LIMIT starts are kept: a long headless run (the
// solver, a benchmark) neither grows without end nor allocates per sound once
// the records exist, since older records are overwritten in place. The
// records are made with room for their names when the system is, so that no
// frame that plays a sound allocates.
class HeadlessAudioSystem : public AudioSystem {
public:
    struct PlayRecord {
        std::string clip;  // the clip's name ("Shot")
        std::string clipPath;
        float volume = 1.0f;       // the source's volume times a one-shot's scale
        float gain = 1.0f;         // what would be heard at the start: volume through the mixer
        float currentGain = 1.0f;  // the same, kept up to date while it plays
        float pitch = 1.0f;
        double time = 0.0;  // game seconds when it started
        std::string group;  // mixer group, empty for none
        bool oneShot = false;
        bool loop = false;
        bool paused = false;  // kept up to date while it plays
        uint64_t voice = 0;
    };

    // Records kept; when full, the older half is dropped.
    static constexpr size_t PLAY_RECORD_LIMIT = 2048;

    HeadlessAudioSystem();
    ~HeadlessAudioSystem() override;

    // Oldest first.
    std::span<const PlayRecord> Played() const { return {_played.data(), _playedCount}; }
    void ClearPlayed() { _playedCount = 0; }

    bool PrepareClip(AudioClip&, const std::string&, std::string&) override { return true; }
    bool IsHeadless() const override { return true; }

protected:
    bool StartVoice(Voice& voice, float gain) override;
    void StopVoice(Voice& voice) override;
    bool VoiceActive(const Voice& voice) const override;
    void SetVoiceGain(Voice& voice, float gain) override;
    void PauseVoice(Voice& voice) override;
    void ResumeVoice(Voice& voice) override;

private:
    PlayRecord* RecordOf(const Voice& voice);

    // The first _playedCount are live; the rest keep their strings' storage for reuse.
    std::vector<PlayRecord> _played;
    size_t _playedCount = 0;
};

}  // namespace engine
