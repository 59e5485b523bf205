/*
 * Builds tiny WAV and Ogg files in memory and writes them into a temporary folder that tests use
 * as a resource root. Wav and Ogg return plain byte vectors, so a test can cut or alter them
 * before WriteBytes puts them on disk. Files land in the "Sounds" subfolder and are loaded as
 * "Sounds/<name>". The private helpers append fields in little-endian order, as both formats
 * require.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Small sound files written for a test into a fresh folder that is removed after.
class SoundFolder {
public:
    SoundFolder() {
        std::random_device rd;
        // A random number in the name keeps test processes running side by side out of each
        // other's folders.
        _root = std::filesystem::temp_directory_path() / ("kestrune-sounds-" + std::to_string(rd()));
        std::filesystem::create_directories(_root / "Sounds");
    }
    ~SoundFolder() {
        std::error_code ec;
        // The error_code form does not throw, which matters in a destructor; a folder that cannot
        // be removed is left behind.
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& root() const { return _root; }

    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // Replaces a file of the same name. The stream closes on return, so the bytes are written
        // out before a test loads the file.
        std::ofstream out(_root / "Sounds" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A 16-bit PCM WAV holding a quiet 440 Hz tone.
    static std::vector<uint8_t> Wav(int rate, int channels, float seconds, uint16_t formatTag = 1) {
        // A frame is one sample for each channel: 0.2 s at 22050 Hz is 4410 frames, or 8820 bytes
        // in mono.
        const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
        const uint32_t dataSize = frames * channels * 2;
        std::vector<uint8_t> b;
        Text(b, "RIFF");
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36.
        U32(b, 36 + dataSize);
        Text(b, "WAVE");
        Text(b, "fmt ");
        U32(b, 16);
        U16(b, formatTag);
        U16(b, static_cast<uint16_t>(channels));
        U32(b, static_cast<uint32_t>(rate));
        U32(b, static_cast<uint32_t>(rate * channels * 2));
        U16(b, static_cast<uint16_t>(channels * 2));
        U16(b, 16);
        Text(b, "data");
        U32(b, dataSize);
        for (uint32_t i = 0; i < frames; ++i) {
            auto s = static_cast<int16_t>(2000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
            for (int c = 0; c < channels; ++c) U16(b, static_cast<uint16_t>(s));
        }
        return b;
    }

    // An Ogg file: one page with the stream's first packet, one page whose
    // granule position ends the stream. No audio data: only headers are read.
    static std::vector<uint8_t> Ogg(const std::string& codec, int channels, uint32_t rate,
                                    uint64_t lastGranule) {
        std::vector<uint8_t> first;
        if (codec == "vorbis") {
            first.push_back(1);
            Text(first, "vorbis");
            U32(first, 0);
            first.push_back(static_cast<uint8_t>(channels));
            U32(first, rate);
            for (int i = 0; i < 12; ++i) first.push_back(0);
            first.push_back(0xB8);
            first.push_back(1);
        } else {
            Text(first, codec);
            while (first.size() < 30) first.push_back(0);
        }
        std::vector<uint8_t> b;
        Page(b, 0x02, 0, 0, first);
        Page(b, 0x04, lastGranule, 1, std::vector<uint8_t>(10, 0));
        return b;
    }

private:
    static void Text(std::vector<uint8_t>& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    static void U16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    }
    static void U32(std::vector<uint8_t>& b, uint32_t v) {
        // Lowest byte first: 0x1234 becomes 34 12 00 00.
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    }
    static void Page(std::vector<uint8_t>& b, uint8_t flags, uint64_t granule, uint32_t sequence,
                     const std::vector<uint8_t>& body) {
        Text(b, "OggS");
        b.push_back(0);
        b.push_back(flags);
        U32(b, static_cast<uint32_t>(granule));
        U32(b, static_cast<uint32_t>(granule >> 32));
        U32(b, 0x1234);  // stream serial number
        U32(b, sequence);
        U32(b, 0);  // checksum: not checked when only reading the length
        b.push_back(1);
        // A single length byte describes the body, so it must stay under 255 bytes; 255 would mean
        // that the packet goes on. The two pages built here have 30 and 10.
        b.push_back(static_cast<uint8_t>(body.size()));
        b.insert(b.end(), body.begin(), body.end());
    }

    std::filesystem::path _root;
};
