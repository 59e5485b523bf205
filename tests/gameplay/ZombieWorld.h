/*
 * Gives each zombie test its own running application, level, settings and object sets. SetUp
 * builds them in order, tests then spawn with Instantiate and advance time with Frames, and
 * TearDown clears the static state that would otherwise reach the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/DataFolder.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "level/Coin.h"
#include "level/CoinRuntimeSet.h"
#include "progression/GameSettings.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

namespace Kestrune::test {

// A headless level with a floor, the shipped settings (blood off by
// default) and the shipped coin pool; one frame is one physics step.
class ZombieWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is pointed at the temporary one before the application and the settings
        // start, so that they work there.
        engine::DataFolder::Set(folder.Path());
        engine::ApplicationConfig config = testing_support::FixtureConfig();
        config.headlessFrameTime = 0.02f;
        app = std::make_unique<engine::Application>(config);
        GameSettings::Reset();
        GameSettings::Init();
        ASSERT_NE(GameSettings::Instance(), nullptr);
        // The prefab is static and could still come from an earlier test's application.
        Coin::coinPrefab = nullptr;
        level = engine::GameObject::Create("Level");
        engine::GameObject* floor = engine::GameObject::Create("Floor", level);
        floor->SetLayer(engine::LayerMask::NameToLayer("Wall"));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where zombies are
        // spawned.
        floor->transform()->SetPosition({0, -0.5f});
        floor->AddConfiguredComponent<engine::BoxCollider2D>([](auto& box) { box.size = {40, 1}; });
        zombies = Store().Load<ZombieRuntimeSet>("Sets/ZombieRuntimeSet");
        coins = Store().Load<CoinRuntimeSet>("Sets/CoinRuntimeSet");
        ASSERT_TRUE(zombies && coins);
    }
    void TearDown() override {
        // The application goes first, while the settings and the data folder it runs on are still
        // in place.
        app.reset();
        Coin::coinPrefab = nullptr;
        Coin::onDespawned.DisconnectAll();
        GameSettings::Reset();
        engine::DataFolder::Reset();
    }

    engine::ResourceStore& Store() { return *engine::ResourceStore::Current(); }
    // A template that can't be loaded fails the test and gives null, so callers check before use.
    engine::GameObject* Instantiate(const std::string& path, engine::Vec2 position) {
        auto source = Store().Load<engine::Template>(path);
        EXPECT_NE(source, nullptr) << path;
        return source ? engine::Instantiate(*source, position, 0.0f, level) : nullptr;
    }
    void SetBlood(bool on) { GameSettings::Instance()->useBloodFX = on; }
    void Frames(int n) { app->RunFrames(n); }
    // Counts exact name matches over everything played since the test began.
    int Played(const std::string& clip) {
        int n = 0;
        for (const auto& p : app->GetSystem<engine::HeadlessAudioSystem>()->Played())
            n += p.clip == clip ? 1 : 0;
        return n;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<engine::Application> app;
    engine::GameObject* level = nullptr;
    std::shared_ptr<ZombieRuntimeSet> zombies;
    std::shared_ptr<CoinRuntimeSet> coins;
};

}  // namespace Kestrune::test
