#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// What a sound file's header says, read without decoding it.
struct AudioFileInfo {
    int channels = 0;
    int frequency = 0;    // samples per second per channel
    int64_t samples = 0;  // per channel
    float length = 0.0f;  // seconds
};

// Reads the header of a WAV (RIFF) or Ogg (Vorbis or Opus) file; on failure
// returns nothing and says in `error` what is wrong, naming `displayName`.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file,
                                               const std::string& displayName, std::string& error);

// A sound loaded from resources/ ("Sounds/Shot" reads Sounds/Shot.wav or
// Sounds/Shot.ogg). Its length comes from the file itself, so a headless run
// knows how long a sound lasts; the samples are decoded by the audio back-end
// that plays it.
class AudioClip : public Asset {
public:
    AudioClip() = default;

    float length() const { return _info.length; }  // seconds
    int channels() const { return _info.channels; }
    int frequency() const { return _info.frequency; }
    int64_t samples() const { return _info.samples; }
    const std::filesystem::path& file() const { return _file; }

    void SetSource(std::filesystem::path file, AudioFileInfo info) {
        _file = std::move(file);
        _info = info;
    }

    // Decoded data kept for one back-end (identified by `owner`); a back-end
    // that is not the owner sees none and decodes its own.
    void* NativeData(uint64_t owner) const { return _nativeOwner == owner ? _native.get() : nullptr; }
    void SetNativeData(uint64_t owner, std::shared_ptr<void> data) {
        _nativeOwner = owner;
        _native = std::move(data);
    }

private:
    std::filesystem::path _file;
    AudioFileInfo _info;
    uint64_t _nativeOwner = 0;
    std::shared_ptr<void> _native;
};

}  // namespace engine
