/*
 * Tests the SDL audio backend without needing a sound card, by choosing SDL's driver through an
 * environment variable. The fixture has no Application: it builds the World, the ResourceStore and
 * the audio system itself, and the test calls FrameEnd by hand. The driver choice must be in place
 * before SdlAudioSystem::Open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFiles.h"
#include "engine/backend/sdl/SdlAudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Picks SDL's audio driver for one test and puts the previous choice back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string because the setenv below may invalidate the pointer from getenv. An
        // unset variable leaves _old empty, which the destructor tells apart from one set to an
        // empty text.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_old) {
            setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> _old;
};

TEST(SdlAudio, WithoutADeviceItWarnsAndGivesNone) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    EXPECT_EQ(SdlAudioSystem::Open(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "running without sound"));
}

// SDL's dummy driver consumes sound at real speed without a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    SdlAudioTest() : driver("dummy"), store({files.root()}), audio(SdlAudioSystem::Open()) {}

    // First member on purpose: it is set before audio opens and put back only after audio is gone.
    // In the same way files precedes store, which takes the folder's root.
    AudioDriver driver;
    SoundFolder files;
    World world;
    ResourceStore store;
    std::unique_ptr<SdlAudioSystem> audio;
};

TEST_F(SdlAudioTest, PlaysAtAnyPitchAndStops) {
    ASSERT_NE(audio, nullptr);
    EXPECT_GT(audio->frequency(), 0);
    // The dummy driver runs in real time, so the clip must outlast the test. Even at pitch 1.7 it
    // lasts about 1.76 s.
    files.WriteBytes("Long.wav", SoundFolder::Wav(22050, 1, 3.0f));
    auto clip = store.Load<AudioClip>("Sounds/Long");
    ASSERT_NE(clip, nullptr);

    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->pitch = 1.7f;  // a resampled copy
    source->PlayOneShot(clip);
    source->pitch = 1.0f;
    source->PlayOneShot(clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->PlayingCount(), 2u);
    // The end-of-frame work must leave voices alone that still have sound to give.
    audio->FrameEnd();
    EXPECT_EQ(audio->PlayingCount(), 2u);

    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

TEST_F(SdlAudioTest, AFileSdlCannotDecodeFailsAtLoadNamingIt) {
    ASSERT_NE(audio, nullptr);
    // Only the format tag differs from a normal WAV, so the header is well formed and the refusal
    // comes from decoding. It has to happen at Load, not at the first Play.
    files.WriteBytes("Odd.wav", SoundFolder::Wav(22050, 1, 0.1f, 0x55));  // MPEG inside a WAV
    LogCapture log;
    EXPECT_EQ(store.Load<AudioClip>("Sounds/Odd"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/Odd.wav: cannot be decoded"));
}

}  // namespace
}  // namespace engine
