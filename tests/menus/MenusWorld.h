#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "menus/UIVisibleCanvasUpdateRuntimeSet.h"
#include "menus/UpdateVisibleCanvasItems.h"
#include "support/TestApp.h"

namespace Kestrune::testing_menus {

// Stands in for the game manager: drives the animated menu items every frame.
class VisibleItemsDriver : public engine::Behaviour {
public:
    std::shared_ptr<UIVisibleCanvasUpdateRuntimeSet> set;
    void Update() override {
        if (set) UpdateVisibleCanvasItems(*set);
    }
};

// A headless world with a fixed frame time of 0.02 s and a visible-update set
// driven once per frame.
class MenusWorld : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;

    void SetUp() override {
        engine::ApplicationConfig cfg = testing_support::FixtureConfig();
        cfg.headlessFrameTime = FRAME;
        cfg.headlessDrawEveryFrame = false;  // nothing here looks at pixels
        app = std::make_unique<engine::Application>(cfg);
        visibleSet = std::make_shared<UIVisibleCanvasUpdateRuntimeSet>();
        engine::GameObject::Create("Driver")->AddConfiguredComponent<VisibleItemsDriver>(
            [this](VisibleItemsDriver& d) { d.set = visibleSet; });
    }
    void TearDown() override { app.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame();
    }
    // Frames until `seconds` of game time have passed (rounded up to a whole frame).
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FRAME - 1e-4f))); }

    engine::Canvas* MakeCanvas(const char* name, int sortOrder = 0) {
        auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }

    std::unique_ptr<engine::Application> app;
    std::shared_ptr<UIVisibleCanvasUpdateRuntimeSet> visibleSet;
};

}  // namespace Kestrune::testing_menus
