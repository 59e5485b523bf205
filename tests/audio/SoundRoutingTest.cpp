#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"

namespace {

// Every sound of the shipped objects goes through a mixer group, so the sound
// switch of the settings silences it.
TEST(SoundRouting, EveryShippedAudioSourcePlaysThroughAMixerGroup) {
    engine::Application app;
    for (const char* path : {"Hero/_HeroBase", "Projectiles/Bullet", "Projectiles/BulletImpact",
                             "Zombies/Zombie", "Coins/Coin"}) {
        auto tmpl = app.resources().Load<engine::Template>(path);
        ASSERT_TRUE(tmpl) << path;
        engine::InstantiateParams params;
        params.active = false;
        engine::GameObject* go = engine::Instantiate(*tmpl, params);
        ASSERT_TRUE(go) << path;
        for (auto* source : go->GetComponentsInChildren<engine::AudioSource>(true)) {
            EXPECT_TRUE(source->outputMixer) << path << ": " << source->gameObject()->Name();
            EXPECT_EQ(source->outputGroup, "SFX") << path << ": " << source->gameObject()->Name();
        }
    }
}

}  // namespace
