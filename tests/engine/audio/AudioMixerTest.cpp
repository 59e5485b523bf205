/*
 * Checks the volume arithmetic of AudioMixer: decibels to linear gain, named parameters that set
 * one group's volume, and gains that multiply up the chain of parent groups. Apart from the plain
 * conversion table, the tests load mixer files from the fixtures folder, change volumes with
 * SetFloat and read the effect back through GetFloat or GroupGain. Bad input is covered too:
 * unknown names, values out of range, NaN, and parent links that are missing or form a loop.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AudioMixerDecibels, ToLinearGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1 and 6 dB gives 1.995. From -80 dB down the
    // answer is silence, and NaN counts as silence too. That -80 is exactly zero is checked on
    // GroupGain further down.
    const Case cases[] = {
        {0.0f, 1.0f},   {-6.0f, 0.501f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-79.9f, 0.0001f},
        {-80.0f, 0.0f}, {-120.0f, 0.0f}, {6.0f, 1.995f}, {NAN, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, 0.0015f) << c.decibels << " dB";
    }
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() : app(Config()) {}
    static ApplicationConfig Config() {
        ApplicationConfig cfg;
        cfg.resourceRoots = {KESTRUNE_FIXTURES_DIR};
        return cfg;
    }
    Application app;
};

TEST_F(AudioMixerTest, ExposedParametersSetTheirGroupOnly) {
    auto mixer = app.resources().Load<AudioMixer>("Audio/TestMixer");
    ASSERT_NE(mixer, nullptr);
    // A start value that no group has, so a GetFloat that succeeds without writing would be
    // noticed.
    float value = 123.0f;
    ASSERT_TRUE(mixer->GetFloat("UIVolume", value));
    EXPECT_EQ(value, -6.0f);  // authored in the file

    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("Music")), 0.0f);
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("SFX")), 1.0f);

    // Back on: the last value set wins.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 0.0f));
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("Music")), 1.0f);
}

TEST_F(AudioMixerTest, ParentGroupsMultiply) {
    auto mixer = app.resources().Load<AudioMixer>("Audio/TestMixer");
    ASSERT_NE(mixer, nullptr);
    mixer->SetFloat("MasterVolume", -6.0f);
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("SFX")), 0.501f, 0.001f);
    // UI is authored at -6 dB under a master at -6 dB: 0.501 * 0.501 = 0.251. SFX itself is at 0
    // dB and so shows the master's 0.501 alone.
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("UI")), 0.251f, 0.001f);
    mixer->SetFloat("MasterVolume", -80.0f);
    // A factor of zero in a parent silences the child whatever the child's own volume is.
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("UI")), 0.0f);
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndSaysSo) {
    auto mixer = app.resources().Load<AudioMixer>("Audio/TestMixer");
    ASSERT_NE(mixer, nullptr);
    LogCapture log;
    // Group names are not parameter names: only what a group exposes can be set.
    EXPECT_FALSE(mixer->SetFloat("Music", -80.0f));
    EXPECT_FALSE(mixer->SetFloat("", -80.0f));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Audio/TestMixer: no group exposes the volume parameter 'Music'"));
    float value = 5.0f;
    EXPECT_FALSE(mixer->GetFloat("Music", value));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("Music")), 1.0f);
}

TEST_F(AudioMixerTest, ValuesOutsideTheRangeAreHeldToIt) {
    auto mixer = app.resources().Load<AudioMixer>("Audio/TestMixer");
    ASSERT_NE(mixer, nullptr);
    float value = 0.0f;
    mixer->SetFloat("SFXVolume", -200.0f);
    mixer->GetFloat("SFXVolume", value);
    EXPECT_EQ(value, AudioMixer::MIN_DECIBELS);
    mixer->SetFloat("SFXVolume", 90.0f);
    mixer->GetFloat("SFXVolume", value);
    EXPECT_EQ(value, AudioMixer::MAX_DECIBELS);
    LogCapture log;
    // NaN cannot be held to a range, so it is refused and the earlier value stays. Finite values
    // beyond the range are clamped instead.
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", NAN));
    mixer->GetFloat("SFXVolume", value);
    EXPECT_EQ(value, AudioMixer::MAX_DECIBELS);
}

TEST_F(AudioMixerTest, BrokenParentsAreNamedAndCut) {
    LogCapture log;
    auto mixer = app.resources().Load<AudioMixer>("Audio/LoopedMixer");
    // Bad parent links cost an error each, but the mixer still loads and its groups stay usable.
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Audio/LoopedMixer.json: group 'C' names the parent 'Missing'"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Audio/LoopedMixer.json: the parents of group 'A' go round in a loop"));
    // A loop would have scaled by itself without end; cut, each group counts once.
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("B")), 0.501f, 0.001f);
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("A")), 0.501f, 0.001f);
    EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("C")), 1.0f);
}

}  // namespace
}  // namespace engine
