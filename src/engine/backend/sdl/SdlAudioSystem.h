#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace engine {

// Sound through SDL_mixer. Clips are decoded once into the device's format;
// a pitch other than 1 plays a resampled copy made for that sound (higher
// pitch is shorter and higher, as a tape played faster), so pitch is fixed
// for the life of a sound.
class SdlAudioSystem : public AudioSystem {
public:
    // Opens the default audio device, or returns null with a warning that
    // says why (no device, no driver) so the caller can fall back to headless.
    static std::unique_ptr<SdlAudioSystem> Open();
    ~SdlAudioSystem() override;

    bool PrepareClip(AudioClip& clip, const std::string& displayName, std::string& error) override;
    bool IsHeadless() const override { return false; }

    int frequency() const { return _frequency; }  // of the device, samples per second
    int channelCount() const { return _channels; }

protected:
    bool StartVoice(Voice& voice, float gain) override;
    void StopVoice(Voice& voice) override;
    bool VoiceActive(const Voice& voice) const override;
    void SetVoiceGain(Voice& voice, float gain) override;
    void PauseVoice(Voice& voice) override;
    void ResumeVoice(Voice& voice) override;

private:
    SdlAudioSystem(int frequency, int channels, uint16_t format);
    int FreeMixChannel();

    int _frequency;
    int _channels;
    uint16_t _format;
    uint64_t _token;  // tells this device's decoded clips from another's
    bool _warnedPitch = false;
};

}  // namespace engine
