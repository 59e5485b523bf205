#pragma once

// Shipped bullets ricocheting in a closed box of walls, in a headless
// application over the project's resources, driven one fixed step at a time.
#include <cmath>
#include <limits>
#include <memory>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/ObjectPool.h"
#include "gameplay/Bullet.h"

namespace Kestrune::bench {

// The playfield of a phone level, in world units.
constexpr float BOX_WIDTH = 18.0f;
constexpr float BOX_HEIGHT = 30.0f;
constexpr float WALL_THICKNESS = 1.0f;

struct BulletBox {
    std::unique_ptr<engine::Application> app;
    engine::PhysicsSystem* physics = nullptr;
    std::shared_ptr<engine::Template> bulletTemplate;

    BulletBox() {
        engine::ApplicationConfig cfg;
        cfg.headless = true;
        cfg.headlessDrawEveryFrame = false;
        app = std::make_unique<engine::Application>(cfg);
        physics = app->GetSystem<engine::PhysicsSystem>();
        bulletTemplate = app->resources().Load<engine::Template>("Projectiles/Bullet");
        const float w = BOX_WIDTH, h = BOX_HEIGHT, t = WALL_THICKNESS;
        Wall({0, -h / 2 - t / 2}, {w + 2 * t, t});
        Wall({0, h / 2 + t / 2}, {w + 2 * t, t});
        Wall({-w / 2 - t / 2, 0}, {t, h});
        Wall({w / 2 + t / 2, 0}, {t, h});
    }

    static engine::GameObject* Wall(engine::Vec2 position, engine::Vec2 size, const char* layer = "Wall") {
        engine::GameObject* g = engine::GameObject::Create("Wall");
        g->SetLayer(engine::LayerMask::NameToLayer(layer));
        g->transform()->SetPosition(position);
        g->AddComponent<engine::BoxCollider2D>()->size = size;
        return g;
    }

    // `count` bullets spread over the box, flying every which way, that never
    // run out of bounces. `area` limits where they start (centre, size).
    void Fire(int count, engine::Vec2 centre = {}, engine::Vec2 area = {BOX_WIDTH - 1, BOX_HEIGHT - 1}) {
        engine::ObjectPool::Prepare(bulletTemplate, count);
        for (int i = 0; i < count; ++i) {
            // A fixed scatter (golden-angle spiral) so every run is the same.
            const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const float angle = static_cast<float>(i) * 137.50776f;
            const engine::Vec2 p{centre.x + area.x * (std::fmod(u * 7.31f, 1.0f) - 0.5f),
                                 centre.y + area.y * (u - 0.5f)};
            engine::GameObject* go = engine::ObjectPool::Spawn(bulletTemplate, p, 0.0f);
            auto* bullet = go->GetComponent<Bullet>();
            bullet->bounceCount = std::numeric_limits<int>::max() / 2;
            bullet->FireBullet(engine::math::Direction(angle), false);
        }
    }

    // What one frame's fixed step does: every FixedUpdate, then the physics update.
    void FixedStep() {
        engine::World& w = app->world();
        w.time.fixedTime += w.time.fixedDeltaTime;
        w.RunFixedUpdate();
        w.time.inFixedStep = true;
        physics->FixedStep();
        w.routines().ResumeFixedWaits();
        w.time.inFixedStep = false;
    }
    // The rest of that frame (no drawing): Update, LateUpdate, routines,
    // take-downs, ended sounds.
    void RestOfFrame() {
        engine::World& w = app->world();
        w.time.frameCount += 1;
        w.time.deltaTime = w.time.fixedDeltaTime;
        w.time.unscaledDeltaTime = w.time.fixedDeltaTime;
        w.time.time += w.time.fixedDeltaTime;
        w.time.unscaledTime += w.time.fixedDeltaTime;
        w.RunUpdate();
        w.routines().ResumeFrameWaits();
        w.RunLateUpdate();
        w.routines().ResumeEndOfFrameWaits();
        w.TearDownDestroyed();
        // Sounds that have ended are let go at the end of a frame.
        if (auto* audio = app->GetSystem<engine::AudioSystem>()) audio->FrameEnd();
    }
    void Frame() {
        FixedStep();
        RestOfFrame();
    }
};

}  // namespace Kestrune::bench
