/*
 * Learns the channels, rate and length of WAV and Ogg files from their headers, without decoding,
 * and turns such a file into an AudioClip. The loader registered for both extensions calls
 * ReadAudioFileInfo, which takes the whole file into memory and picks a parser by the first four
 * bytes. The parsed info goes into the clip, and the current AudioSystem, if there is one, then
 * prepares it. A failure comes back as an empty result with the reason in `error`.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(AudioClip, engine::Asset) {}

namespace {

// Puts little-endian bytes together by hand, so neither the host's byte order nor the alignment of
// `p` matters. The bytes 0x44 0xAC give 0xAC44, which is 44100. There is no bounds check here:
// callers make sure the bytes exist.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const unsigned char* p) {
    return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

// Steps from chunk to chunk, starting at offset 12 behind the RIFF tag, its size field and the
// WAVE tag. Chunks of other kinds are skipped by their size, and the first 'data' chunk ends the
// search.
std::optional<AudioFileInfo> ReadWav(const std::vector<unsigned char>& d, const std::string& name,
                                     std::string& error) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = name + ": not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t rate = 0, byteRate = 0;
    uint16_t blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const unsigned char* chunk = d.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Two separate conditions: the chunk must claim the 16 bytes of the basic format
            // fields, and the file must really hold them, or the reads below would run past the
            // buffer.
            if (size < 16 || body + 16 > d.size()) {
                error = name + ": its 'fmt ' chunk is too short";
                return std::nullopt;
            }
            channels = U16(d.data() + body + 2);
            rate = U32(d.data() + body + 4);
            byteRate = U32(d.data() + body + 8);
            blockAlign = U16(d.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = name + ": the sample data comes before the 'fmt ' chunk";
                return std::nullopt;
            }
            // The byte rate is the divisor for the length below, so a zero has to be turned away
            // here.
            if (channels == 0 || rate == 0 || byteRate == 0 || blockAlign == 0) {
                error = name + ": the 'fmt ' chunk gives no channels or no sample rate";
                return std::nullopt;
            }
            if (body + size > d.size()) {
                error = name + ": truncated (the sample data claims " + std::to_string(size) + " bytes, " +
                        std::to_string(d.size() - body) + " are there)";
                return std::nullopt;
            }
            AudioFileInfo info;
            info.channels = channels;
            info.frequency = static_cast<int>(rate);
            info.length = static_cast<float>(static_cast<double>(size) / byteRate);
            // 88200 bytes at 176400 bytes per second last 0.5 s, which at a rate of 44100 makes
            // 22050 samples per channel. Adding 0.5 before the cast rounds to the nearest sample
            // instead of down.
            info.samples = static_cast<int64_t>(static_cast<double>(size) / byteRate * rate + 0.5);
            return info;
        }
        // A 5-byte chunk whose body starts at 20 is followed by a header at 26, not 25; without
        // the pad byte every later tag would be read one byte off.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    error = name + (haveFormat ? ": has no 'data' chunk" : ": has no 'fmt ' chunk");
    return std::nullopt;
}

// Walks the Ogg pages of the first logical stream: the first packet gives the
// codec and rate, the last page's granule position the length in samples.
std::optional<AudioFileInfo> ReadOgg(const std::vector<unsigned char>& d, const std::string& name,
                                     std::string& error) {
    constexpr size_t PAGE_HEADER = 27;
    if (d.size() < PAGE_HEADER || std::memcmp(d.data(), "OggS", 4) != 0) {
        error = name + ": not an Ogg file (no OggS page header)";
        return std::nullopt;
    }
    // The serial number tells the first stream's pages from those of other streams in the same
    // file.
    const uint32_t serial = U32(d.data() + 14);
    AudioFileInfo info;
    int64_t preSkip = 0;
    int64_t lastGranule = -1;
    size_t pos = 0;
    bool first = true;
    while (pos + PAGE_HEADER <= d.size() && std::memcmp(d.data() + pos, "OggS", 4) == 0) {
        const unsigned char* page = d.data() + pos;
        size_t segments = page[26];
        if (pos + PAGE_HEADER + segments > d.size()) break;
        size_t bodySize = 0;
        // The segment table holds one length byte per segment, and their sum is the page's body:
        // entries 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < segments; ++i) bodySize += page[PAGE_HEADER + i];
        size_t body = pos + PAGE_HEADER + segments;
        if (body + bodySize > d.size()) break;  // a cut-off last page: the length stands at the page before
        if (first) {
            const unsigned char* packet = d.data() + body;
            // Sixteen bytes reach just to the end of the sample rate, the last field read here:
            // channels at offset 11, rate at 12 to 15.
            if (bodySize >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
                info.channels = packet[11];
                info.frequency = static_cast<int>(U32(packet + 12));
            } else if (bodySize >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
                info.channels = packet[9];
                preSkip = U16(packet + 10);
                info.frequency = 48000;  // Opus granule positions always count at 48 kHz
            } else {
                error = name + ": an Ogg file whose first stream is neither Vorbis nor Opus";
                return std::nullopt;
            }
            first = false;
        }
        // A granule of -1 marks a page on which no packet ends. Such pages, and those of other
        // streams, leave the last known position as it was.
        int64_t granule = static_cast<int64_t>(U64(page + 6));
        if (U32(page + 14) == serial && granule >= 0) lastGranule = granule;
        pos = body + bodySize;
    }
    // Also catches a first page that was cut off: the loop then ends before any codec header is
    // read, and both fields are still 0.
    if (info.channels == 0 || info.frequency == 0) {
        error = name + ": its Ogg stream header gives no channels or no sample rate";
        return std::nullopt;
    }
    if (lastGranule < 0) {
        error = name + ": has no audio pages";
        return std::nullopt;
    }
    // Opus counts its lead-in samples in the granule position, so they come off: 48312 with a
    // pre-skip of 312 leaves 48000 samples, exactly one second. For Vorbis the pre-skip stays 0.
    info.samples = std::max<int64_t>(0, lastGranule - preSkip);
    info.length = static_cast<float>(static_cast<double>(info.samples) / info.frequency);
    return info;
}

std::shared_ptr<Asset> LoadAudioClip(const std::filesystem::path& file, const std::string& resourcePath,
                                     ResourceStore&, std::string& error) {
    std::string display = resourcePath + file.extension().string();
    auto info = ReadAudioFileInfo(file, display, error);
    if (!info) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(file.stem().string());
    // Must come before PrepareClip, which gets the path of the sound only through the clip.
    clip->SetSource(file, *info);
    // Decoding now, where a back-end plays sounds, puts a bad file's error at load.
    if (AudioSystem* audio = AudioSystem::Current(); audio && !audio->PrepareClip(*clip, display, error)) {
        return nullptr;
    }
    return clip;
}

// The initializer runs during static initialization, for the sake of its registrations. Both
// extensions share one loader because the content decides the format, so Ogg data in a file named
// .wav still loads.
const bool registeredAudioLoaders = [] {
    ResourceStore::RegisterLoader(".wav", typeid(AudioClip), &LoadAudioClip);
    ResourceStore::RegisterOptionalType(typeid(AudioClip));
    ResourceStore::RegisterLoader(".ogg", typeid(AudioClip), &LoadAudioClip);
    return true;
}();

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file,
                                               const std::string& displayName, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = displayName + ": cannot be read";
        return std::nullopt;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first because memcmp needs four bytes; an empty or tiny file falls
    // through to the error at the end.
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0)
        return ReadOgg(data, displayName, error);
    if (data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0)
        return ReadWav(data, displayName, error);
    error = displayName + ": not a sound file this game reads (expected WAV or Ogg Vorbis data)";
    return std::nullopt;
}

}  // namespace engine
