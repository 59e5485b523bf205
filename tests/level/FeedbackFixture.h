#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "foundation/VoidEvent.h"
#include "support/TestApp.h"

namespace Kestrune::testing_feedback {

// A headless world over the shipped resources with a fixed frame time.
class FeedbackWorld : public ::testing::Test {
protected:
    virtual float FrameTime() const { return 0.02f; }

    void SetUp() override {
        engine::ApplicationConfig cfg = testing_support::FixtureConfig();
        cfg.headlessFrameTime = FrameTime();
        app = std::make_unique<engine::Application>(cfg);
    }
    void TearDown() override { app.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame();
    }
    // Frames until `seconds` of game time have passed (rounded up to a whole frame).
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FrameTime() - 1e-4f))); }

    engine::GameObject* Spawn(const std::string& path, engine::Vec2 position = {}) {
        auto tmpl = app->resources().Load<engine::Template>(path);
        EXPECT_TRUE(tmpl) << path;
        return tmpl ? engine::Instantiate(*tmpl, position, 0.0f) : nullptr;
    }

    std::unique_ptr<engine::Application> app;
};

// Counts the raises of a VoidEvent.
struct RaiseCounter : TamberHelper::Events::IGameEventListener<TamberHelper::Events::Void> {
    explicit RaiseCounter(TamberHelper::Events::VoidEvent& e) : event(e) { event.RegisterListener(this); }
    ~RaiseCounter() override { event.UnregisterListener(this); }
    void OnEventRaised(TamberHelper::Events::Void) override { ++count; }
    TamberHelper::Events::VoidEvent& event;
    int count = 0;
};

}  // namespace Kestrune::testing_feedback
