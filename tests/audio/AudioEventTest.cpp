/*
 * Plays audio event assets on one speaker and reads back the headless audio system's record of
 * plays, to pin how clip, volume and pitch are drawn and how weights share out the plays. Each
 * test builds its own AudioFixture, so its record starts empty and then grows with every play. The
 * last test instantiates a manager template and reads the mixer's parameters instead.
 */
#include <gtest/gtest.h>

#include <map>

#include "audio/AudioManager.h"
#include "audio/CompositeAudioEvent.h"
#include "audio/SimpleAudioEvent.h"
#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "support/TestApp.h"

namespace {

using namespace Kestrune;

struct AudioFixture {
    // Members initialise in the order declared, so the application exists before the speaker is
    // created in it.
    engine::Application app{testing_support::FixtureConfig()};
    engine::AudioSource* source =
        engine::GameObject::Create("speaker")->AddConfiguredComponent<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnAwake = false; });
    std::span<const engine::HeadlessAudioSystem::PlayRecord> Played() {
        return app.GetSystem<engine::HeadlessAudioSystem>()->Played();
    }
};

TEST(SimpleAudioEvent, EachPlayDrawsClipVolumeAndPitchWithinTheRanges) {
    AudioFixture f;
    auto hits = f.app.resources().Load<SimpleAudioEvent>("AudioEvents/Hits");
    ASSERT_TRUE(hits);
    for (int i = 0; i < 30; ++i) hits->Play(f.source);
    ASSERT_EQ(f.Played().size(), 30u);
    std::map<std::string, int> clips;
    for (const auto& p : f.Played()) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_GE(p.volume, 0.8f);
        EXPECT_LE(p.volume, 1.0f);
        EXPECT_GE(p.pitch, 0.9f);
        EXPECT_LE(p.pitch, 1.1f);
        ++clips[p.clip];
    }
    // If the three clips are equally likely, one of them is missing after thirty draws about once
    // in 64000 runs: 3 * (2/3)^30.
    EXPECT_EQ(clips.size(), 3u);  // every clip comes up in thirty draws
    EXPECT_NE(f.Played()[0].pitch, f.Played()[1].pitch);

    // No clips: silent, and the source is left as it was.
    f.source->volume = 0.3f;
    f.app.resources().Load<SimpleAudioEvent>("AudioEvents/Silent")->Play(f.source);
    EXPECT_EQ(f.Played().size(), 30u);
    EXPECT_EQ(f.source->volume, 0.3f);
}

TEST(CompositeAudioEvent, WeightsSetHowOftenEachEntryPlays) {
    AudioFixture f;
    auto mostly = f.app.resources().Load<CompositeAudioEvent>("AudioEvents/Mostly");
    for (int i = 0; i < 2000; ++i) mostly->Play(f.source);
    int growls = 0;
    for (const auto& p : f.Played()) growls += p.clip == "Growl" ? 1 : 0;
    // At a true share of 0.75, 2000 draws have a standard deviation of about 0.01, so 0.04 allows
    // four of them.
    EXPECT_NEAR(growls / 2000.0, 0.75, 0.04);

    // The record still holds the 2000 plays from above, so the next check counts from here.
    size_t before = f.Played().size();
    f.app.resources().Load<CompositeAudioEvent>("AudioEvents/Weightless")->Play(f.source);
    ASSERT_EQ(f.Played().size(), before + 1);
    EXPECT_EQ(f.Played().back().clip, "Shot");  // r = 0 picks the first entry
}

TEST(AudioManager, VolumesGoToTheMixerInDecibels) {
    AudioFixture f;
    auto manager = f.app.resources().Load<engine::Template>("AudioEvents/Manager");
    ASSERT_TRUE(engine::Instantiate(*manager));
    ASSERT_TRUE(AudioManager::instance());
    AudioManager::instance()->SetMusicVolume(-80);
    AudioManager::instance()->SetSFXVolume(-6);
    // Each variable starts at a value other than the one expected, so a read that wrote nothing
    // could not pass.
    float music = 0, sfx = 0, ui = 1;
    auto mixer = AudioManager::instance()->mixer;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", sfx));
    ASSERT_TRUE(mixer->GetFloat("UIVolume", ui));
    EXPECT_EQ(music, -80);
    EXPECT_EQ(sfx, -6);
    EXPECT_EQ(ui, 0);
    AudioManager::instance()->SetMusicVolume(0);
    mixer->GetFloat("MusicVolume", music);
    EXPECT_EQ(music, 0);
}

}  // namespace
