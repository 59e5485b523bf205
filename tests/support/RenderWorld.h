/*
 * Builds a headless application with one camera, so tests can read back drawn pixels and compare
 * them within a tolerance.
 */
#pragma once

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/TestApp.h"

namespace render_test {

// A headless app over tests/fixtures with a main camera showing 9 x 16 world units.
struct RenderWorld {
    // Declared first, so the application exists before the constructor body creates objects in it.
    engine::Application app{testing_support::FixtureConfig()};
    engine::Camera* camera = nullptr;

    RenderWorld() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        // This is half the visible height, hence 16 units from top to bottom.
        camera->orthographicSize = 8;
        camera->backgroundColor = engine::Color::Black();
    }

    engine::HeadlessRenderDevice& image() {
        return *dynamic_cast<engine::HeadlessRenderDevice*>(app.GetSystem<engine::RenderSystem>()->device());
    }
    // The last frame's colour at a world point.
    engine::Color PixelAtWorld(engine::Vec2 world) {
        engine::Vec2 screen = camera->WorldToScreenPoint(world);
        // Screen y grows upwards and image rows are counted from the top: with a height of 1600, y
        // = 400 reads row 1200.
        return image().PixelAt({screen.x, camera->screenSize.y - screen.y});
    }
};

// Alpha is not compared.
inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace render_test
