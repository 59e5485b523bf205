/*
 * Drives AudioSource against the headless audio system, which records each sound it starts and
 * ages it with frame time instead of a real device. A test sets up the source, calls Play or
 * PlayOneShot, steps frames, then compares Played(), the history of starts, with PlayingCount(),
 * the sounds still going. The history keeps finished and stopped sounds, so the two numbers differ
 * on purpose. Mixer changes, pause events and destruction show their effect after a StepFrame,
 * while disabling the object acts at once.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFiles.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A headless game with a 0.5 s clip, the test mixer and one silent source.
class AudioSourceTest : public ::testing::Test {
protected:
    // The folder is declared before app because Config writes the clip into it and passes on its
    // root. The clip must be on disk before the load below, and both resource roots are needed:
    // the mixer comes from the fixtures, the clip from the folder.
    AudioSourceTest() : app(Config(files)) {
        audio = app.GetSystem<HeadlessAudioSystem>();
        clip = app.resources().Load<AudioClip>("Sounds/Half");
        mixer = app.resources().Load<AudioMixer>("Audio/TestMixer");
        source = GameObject::Create("Gun")->AddComponent<AudioSource>();
        source->outputMixer = mixer;
        source->outputGroup = "SFX";
    }
    static ApplicationConfig Config(const SoundFolder& folder) {
        folder.WriteBytes("Half.wav", SoundFolder::Wav(22050, 1, 0.5f));
        ApplicationConfig cfg;
        cfg.resourceRoots = {KESTRUNE_FIXTURES_DIR, folder.root()};
        return cfg;
    }
    // Rounds up to whole frames at 60 per second, so 0.45 s runs 27 frames and at least the asked
    // time passes.
    void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    SoundFolder files;
    Application app;
    HeadlessAudioSystem* audio = nullptr;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixer> mixer;
    // Not owned here: the GameObject holds the component, so this pointer must not be used after
    // that object is destroyed.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecorded) {
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(clip, nullptr);
    source->volume = 0.8f;
    source->pitch = 1.25f;
    // Moves the clock off zero, so the recorded start times can be told from a default of 0.
    app.StepFrame();
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip, 1.0f);
    app.StepFrame();
    // Pitch is taken when a one-shot starts: the two sounds already running keep 1.25 and only the
    // next one gets 0.9.
    source->pitch = 0.9f;
    source->PlayOneShot(clip, 0.25f);

    ASSERT_EQ(audio->Played().size(), 3u);
    EXPECT_EQ(audio->PlayingCount(), 3u);
    const auto& first = audio->Played()[0];
    EXPECT_EQ(first.clip, "Half");
    // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(first.pitch, 1.25f);
    EXPECT_EQ(first.group, "SFX");
    EXPECT_TRUE(first.oneShot);
    EXPECT_NEAR(first.time, 1.0 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(audio->Played()[1].volume, 0.8f);
    EXPECT_FLOAT_EQ(audio->Played()[2].pitch, 0.9f);
    EXPECT_NEAR(audio->Played()[2].time, 2.0 / 60.0, 1e-6);

    // 0.5 s at pitch 1.25 lasts 0.4 s; at 0.9 about 0.56 s.
    RunSeconds(0.45f);
    EXPECT_EQ(audio->PlayingCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    // About 0.65 s have now passed since the last one-shot began, more than its 0.56 s.
    RunSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainSoundAndLeavesOneShotsAlone) {
    source->clip = clip;
    source->loop = true;
    source->PlayOneShot(clip);
    source->Play();
    // The second Play replaces the first main sound instead of layering over it. The history still
    // gains an entry, which makes three starts in all.
    source->Play();
    EXPECT_EQ(audio->PlayingCount(), 2u);  // one main sound, one one-shot
    source->Stop();
    EXPECT_EQ(audio->PlayingCount(), 1u);
    // isPlaying also counts one-shots, so it stays true after Stop has ended the main sound.
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(audio->Played().size(), 3u);
    EXPECT_TRUE(audio->Played()[1].loop);
}

TEST_F(AudioSourceTest, MixerVolumeFollowsAPlayingSound) {
    source->clip = clip;
    source->loop = true;
    source->outputGroup = "Music";
    source->Play();
    mixer->SetFloat("MusicVolume", -80.0f);
    app.StepFrame();
    // gain keeps the value from the start of the sound; currentGain is the one that follows the
    // mixer from frame to frame.
    EXPECT_EQ(audio->Played().back().gain, 1.0f);
    EXPECT_EQ(audio->Played().back().currentGain, 0.0f);
    mixer->SetFloat("MusicVolume", -6.0f);
    source->volume = 0.5f;  // the main sound follows its source's volume too
    app.StepFrame();
    // -6 dB is 0.501, times the source volume of 0.5 gives about 0.25.
    EXPECT_NEAR(audio->Played().back().currentGain, 0.25f, 0.001f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, APauseHoldsEverySoundWhereItIsAndResumesThemTogether) {
    source->PlayOneShot(clip);
    RunSeconds(0.25f);
    app.PostEvent(ApplicationEvent::WillEnterBackground);
    app.StepFrame();
    source->PlayOneShot(clip);  // started during the pause: waits at its start
    // Four times the clip's length: had either sound kept running through the pause, it would be
    // over by now.
    RunSeconds(2.0f);
    EXPECT_TRUE(audio->VoicesPaused());
    EXPECT_EQ(audio->PlayingCount(), 2u);
    EXPECT_TRUE(audio->Played()[0].paused && audio->Played()[1].paused);

    app.PostEvent(ApplicationEvent::DidEnterForeground);
    app.StepFrame();
    EXPECT_FALSE(audio->Played()[0].paused || audio->Played()[1].paused);
    // The first had about a quarter second left, the second all of its half.
    RunSeconds(0.35f);
    EXPECT_EQ(audio->PlayingCount(), 1u);
    // 0.55 s after the resume, the second sound's full 0.5 s is used up as well.
    RunSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsEverythingItPlays) {
    source->clip = clip;
    source->Play();
    source->PlayOneShot(clip);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->PlayingCount(), 0u);

    LogCapture log;
    source->PlayOneShot(clip);
    // The history still holds the two earlier starts: a disabled source records nothing new and
    // warns instead.
    EXPECT_EQ(audio->Played().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'Gun' is disabled and cannot play 'Half'"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
    source->clip = clip;
    source->playOnAwake = true;
    // The source was enabled on creation, before playOnAwake was set, so it has to go off first
    // for the next activation to count. No frame is stepped: the sound starts inside SetActive.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_EQ(audio->Played().size(), 2u);

    source->playOnAwake = false;
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_EQ(audio->Played().size(), 2u);
}

TEST_F(AudioSourceTest, FaultsAreToldNotPlayed) {
    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'Gun': PlayOneShot was given no clip"));
    source->outputGroup = "Drums";
    source->PlayOneShot(clip);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no group 'Drums'"));
    // An unknown group costs a warning, not the sound: it still plays, recorded with an empty
    // group name.
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_EQ(audio->Played()[0].group, "");
    source->Play();  // no clip set: nothing
    EXPECT_EQ(audio->Played().size(), 1u);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    source->clip = clip;
    source->loop = true;
    source->Play();
    GameObject::Destroy(source->gameObject());
    // Destroy only marks the object; it is taken down at the end of this frame, and its looping
    // sound ends with it.
    app.StepFrame();
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

}  // namespace
}  // namespace engine
