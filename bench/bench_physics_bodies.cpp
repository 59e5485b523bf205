// 1,000 dynamic bodies piling up in a box: the engine's whole physics update
// (transform sync, step, write-back, contacts) against Box2D's step alone.
#include <memory>

#include "PhysicsBenchSupport.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
using namespace engine;

// Builds the same pile of bodies for two benchmarks and times a physics step on it, once through
// the engine's PhysicsSystem and once straight on the Box2D world inside it. Both step by 0.02, so
// the times differ by the engine's share, which main has reported as a ratio.
constexpr int BODY_COUNT = 1000;

std::unique_ptr<Application> MakePile() {
    ApplicationConfig cfg;
    cfg.headless = true;
    auto app = std::make_unique<Application>(cfg);
    auto wall = [](Vec2 p, Vec2 size) {
        GameObject* g = GameObject::Create("wall");
        g->transform()->SetPosition(p);
        g->AddComponent<BoxCollider2D>()->size = size;
    };
    // Centre, then size: the floor's top lies at y = 0 and the side walls' inner faces at x = -20
    // and x = 20.
    wall({0, -1}, {42, 2});
    wall({-21, 20}, {2, 42});
    wall({21, 20}, {2, 42});
    for (int i = 0; i < BODY_COUNT; ++i) {
        GameObject* g = GameObject::Create("body");
        g->SetLayer(LayerMask::NameToLayer("PhysicsObject"));
        // Fills 25 rows of 40 from the bottom up: i = 41 lands in column 1 of row 1, at (-18.05,
        // 1.95). The 0.95 spacing exceeds the 0.8 width of either shape, so no two bodies overlap
        // at the start.
        g->transform()->SetPosition({-19.0f + (i % 40) * 0.95f, 1.0f + (i / 40) * 0.95f});
        g->AddComponent<Rigidbody2D>();
        if (i % 2) {
            g->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
        } else {
            g->AddComponent<CircleCollider2D>()->radius = 0.4f;
        }
    }
    app->StepFrame(0.02f);
    return app;
}

void BM_EngineStep1000Bodies(benchmark::State& state) {
    auto app = MakePile();
    PhysicsSystem* physics = app->GetSystem<PhysicsSystem>();
    for (auto _ : state) physics->Step(0.02f);
    state.counters["bodies"] = static_cast<double>(physics->BodyCount());
}
BENCHMARK(BM_EngineStep1000Bodies)->Unit(benchmark::kMicrosecond);

void BM_Box2DStep1000Bodies(benchmark::State& state) {
    auto app = MakePile();
    PhysicsSystem* physics = app->GetSystem<PhysicsSystem>();
    // Eight velocity and three position iterations, run without the engine's sync and write-back.
    for (auto _ : state) physics->world().Step(0.02f, 8, 3);
    state.counters["bodies"] = static_cast<double>(physics->world().GetBodyCount());
}
BENCHMARK(BM_Box2DStep1000Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The engine's sync and write-back around Box2D's step may cost a fifth of the step.
    return engine::bench::RunWithRatios(argc, argv,
                                        {{"BM_EngineStep1000Bodies", "BM_Box2DStep1000Bodies",
                                          "engine_step_over_box2d_step_1000_bodies", "<=1.2"}});
}
