/*
 * Checks how AudioClip reads length, rate and channel count from WAV and Ogg files, and what is
 * logged when a file cannot be used. The fixture's tests write small generated files into a
 * temporary SoundFolder, then load them through the Application's resources by a path without its
 * extension. A LogCapture has to be in place before the Load whose messages are checked. The
 * GameSounds tests at the end use the project's own resources instead, so they also hold the
 * committed sounds and mixer to what the game expects.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundFiles.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class AudioClipTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so files exists by the time Config reads its root,
    // and it outlives app at teardown. Swapping the two declarations would hand Config a folder
    // that is not constructed yet.
    AudioClipTest() : app(Config(files)) {}
    static ApplicationConfig Config(const SoundFolder& folder) {
        ApplicationConfig cfg;
        cfg.resourceRoots = {folder.root()};
        return cfg;
    }
    SoundFolder files;
    Application app;
};

TEST_F(AudioClipTest, WavLengthComesFromTheFile) {
    files.WriteBytes("Beep.wav", SoundFolder::Wav(22050, 1, 0.2f));
    files.WriteBytes("Stereo.wav", SoundFolder::Wav(44100, 2, 1.5f));
    auto beep = app.resources().Load<AudioClip>("Sounds/Beep");
    auto stereo = app.resources().Load<AudioClip>("Sounds/Stereo");
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(beep->Name(), "Beep");
    EXPECT_FLOAT_EQ(beep->length(), 0.2f);
    EXPECT_EQ(beep->frequency(), 22050);
    EXPECT_EQ(beep->channels(), 1);
    // samples() counts frames, not values over both channels: 1.5 s at 44100 Hz is 66150, where
    // counting left and right apart would give 132300.
    EXPECT_EQ(stereo->samples(), 66150);
    EXPECT_FLOAT_EQ(stereo->length(), 1.5f);
}

TEST_F(AudioClipTest, OggLengthComesFromTheLastGranule) {
    files.WriteBytes("Theme.ogg", SoundFolder::Ogg("vorbis", 2, 44100, 88200));
    auto theme = app.resources().Load<AudioClip>("Sounds/Theme");
    ASSERT_NE(theme, nullptr);
    // The length is the last granule divided by the rate: 88200 / 44100 = 2 s.
    EXPECT_FLOAT_EQ(theme->length(), 2.0f);
    EXPECT_EQ(theme->channels(), 2);
}

TEST_F(AudioClipTest, BadFilesNameTheFileAndTheFault) {
    std::vector<uint8_t> truncated = SoundFolder::Wav(22050, 1, 0.5f);
    // The header still promises 22050 bytes of samples, but half of the 22094-byte file leaves
    // only 11003 after the 44 header bytes.
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> noData = SoundFolder::Wav(22050, 1, 0.1f);
    // The RIFF header takes 12 bytes and the format chunk 24, so the cut at 36 falls right before
    // 'data'.
    noData.resize(36);  // the header and format chunk only
    // Zero seconds gives zero frames, so Wav never reaches its division by the rate.
    std::vector<uint8_t> noRate = SoundFolder::Wav(0, 1, 0.0f);
    struct Case {
        std::string file;
        std::vector<uint8_t> bytes;
        // A part of the expected error text; empty means that the file must load.
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Empty.wav", {}, "Sounds/Empty.wav: not a sound file this game reads"},
        {"Text.wav", {'h', 'e', 'l', 'l', 'o'}, "Sounds/Text.wav: not a sound file this game reads"},
        {"Riff.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "Sounds/Riff.wav: not a WAV file"},
        {"Cut.wav", truncated, "Sounds/Cut.wav: truncated"},
        {"Header.wav", noData, "Sounds/Header.wav: has no 'data' chunk"},
        {"Zero.wav", noRate, "Sounds/Zero.wav: the 'fmt ' chunk gives no channels or no sample rate"},
        {"Flac.ogg", SoundFolder::Ogg("fLaC", 2, 44100, 100),
         "Sounds/Flac.ogg: an Ogg file whose first stream"},
        {"Mislabelled.ogg", SoundFolder::Wav(22050, 1, 0.1f), ""},  // a WAV named .ogg still reads
    };
    for (const auto& c : cases) {
        files.WriteBytes(c.file, c.bytes);
        // A new capture for each case keeps an earlier file's error from satisfying this one.
        LogCapture log;
        std::string path = "Sounds/" + c.file.substr(0, c.file.find('.'));
        auto clip = app.resources().Load<AudioClip>(path);
        if (c.message.empty()) {
            EXPECT_NE(clip, nullptr) << c.file;
            continue;
        }
        EXPECT_EQ(clip, nullptr) << c.file;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
            << c.file << " said: " << (log.Entries().empty() ? "nothing" : log.Entries().front().message);
    }
}

TEST_F(AudioClipTest, MissingClipNamesThePathAndBothFileTypes) {
    LogCapture log;
    EXPECT_EQ(app.resources().Load<AudioClip>("Sounds/Nothing"), nullptr);
    // One failed lookup must name both candidates, so that whoever reads the log sees which file
    // names would have worked.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/Nothing.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/Nothing.ogg"));
}

TEST(GameSounds, MainMixerExposesTheThreeGroupVolumes) {
    Application app(ApplicationConfig{});
    LogCapture log;
    auto mixer = app.resources().Load<AudioMixer>("Audio/MainMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const char* parameter : {"MusicVolume", "SFXVolume", "UIVolume"}) {
        EXPECT_TRUE(mixer->SetFloat(parameter, -80.0f)) << parameter;
    }
}

TEST(GameSounds, EveryCommittedEffectLoadsAsShortMono) {
    ApplicationConfig cfg;  // the project's resources/
    Application app(cfg);
    const auto paths = app.resources().List("Sounds", ".wav");
    for (const char* name :
         {"Shot", "Ricochet", "ZombieHit", "HeadShot", "CoinClink", "CoinSpawn", "Growl"}) {
        // Listed paths carry the folder but no extension, as in "Sounds/Shot". These checks also
        // make an empty list fail, which the loop below would let through.
        EXPECT_NE(std::find(paths.begin(), paths.end(), std::string("Sounds/") + name), paths.end()) << name;
    }
    for (const auto& path : paths) {
        auto clip = app.resources().Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_EQ(clip->frequency(), 22050) << path;
        EXPECT_GT(clip->length(), 0.05f) << path;
        EXPECT_LT(clip->length(), 2.0f) << path;
    }
}

}  // namespace
}  // namespace engine
