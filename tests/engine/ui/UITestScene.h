#pragma once

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/TestApp.h"

namespace ui_test {

// A headless 540x960 application with one canvas scaled from 1080x1920, so
// canvas units are layout points and a pixel can be read at a canvas point.
struct UIScene {
    engine::Application app{testing_support::FixtureConfig()};
    engine::GameObject* root = nullptr;

    UIScene() {
        root = engine::GameObject::Create("Canvas", nullptr);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>();
    }

    // An element of `size` whose top-left corner is `topLeft` inside `parent` (the canvas by default).
    engine::GameObject* Element(const char* name, engine::Vec2 topLeft, engine::Vec2 size,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* g = engine::GameObject::Create(name, parent ? parent : root);
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = topLeft;
        rt->sizeDelta = size;
        return g;
    }

    engine::HeadlessRenderDevice& device() {
        return *dynamic_cast<engine::HeadlessRenderDevice*>(app.GetSystem<engine::RenderSystem>()->device());
    }
    engine::Color PixelAt(engine::Vec2 canvasPoint) { return device().PixelAt(canvasPoint); }
};

}  // namespace ui_test
