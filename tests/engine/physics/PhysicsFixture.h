/*
 * Gives the physics tests a fresh engine and short helpers for building scenes. SetUp starts the
 * application and looks up its physics system, the helpers create named objects with a layer, a
 * position and a collider, and Frames moves time forward. An object from Box or Circle has no
 * Rigidbody2D and acts as static scenery, while DynamicBox adds one.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {

// A headless application with the project's physics settings; one frame is
// exactly one fixed step.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationConfig cfg;
        cfg.headless = true;
        // Frame time equals the fixed step, so counting frames counts steps: Frames(50) is one
        // second.
        cfg.headlessFrameTime = 0.02f;
        app = std::make_unique<Application>(cfg);
        physics = app->GetSystem<PhysicsSystem>();
        // A fatal failure here makes GoogleTest skip the test body, so tests may use physics
        // without a null check.
        ASSERT_NE(physics, nullptr);
    }
    void TearDown() override { app.reset(); }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    GameObject* Box(const std::string& name, Vec2 position, Vec2 size, const char* layer = "Default") {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(Layer(layer));
        g->transform()->SetPosition(position);
        g->AddComponent<BoxCollider2D>()->size = size;
        // The size was assigned after the component was added, so the shape has to be built again
        // from it.
        g->GetComponent<BoxCollider2D>()->Rebuild();
        return g;
    }
    GameObject* Circle(const std::string& name, Vec2 position, float radius, const char* layer = "Default") {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(Layer(layer));
        g->transform()->SetPosition(position);
        g->AddComponent<CircleCollider2D>()->radius = radius;
        g->GetComponent<CircleCollider2D>()->Rebuild();
        return g;
    }
    // A body first, then its collider, as a template would build them.
    GameObject* DynamicBox(const std::string& name, Vec2 position, Vec2 size, const char* layer = "Default") {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(Layer(layer));
        g->transform()->SetPosition(position);
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->size = size;
        g->GetComponent<BoxCollider2D>()->Rebuild();
        return g;
    }

    void Frames(int n) { app->RunFrames(n); }

    std::unique_ptr<Application> app;
    // Owned by app, so it must not be used once TearDown has reset that.
    PhysicsSystem* physics = nullptr;
};

}  // namespace engine::test
