// The engine's ray cast and circle overlap against raw Box2D calls on the same
// world: a level-sized scene of tile walls and 300 loose objects.
#include <array>
#include <memory>

#include <box2d/b2_distance.h>

#include "PhysicsBenchSupport.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TilemapCollider2D.h"

namespace {
using namespace engine;

// Holds one static scene of tile walls and loose objects that four benchmarks query, in pairs: a
// ray cast and a circle overlap, each through PhysicsSystem and through raw Box2D callbacks on the
// same world. Both sides of a pair walk the same sequence of origins from i = 0, and no benchmark
// steps the world, so the bodies stay where the constructor left them. main then has each engine
// time set against its raw counterpart.
struct Scene {
    std::unique_ptr<Application> app;
    PhysicsSystem* physics = nullptr;
    LayerMask walls;

    Scene() {
        ApplicationConfig cfg;
        cfg.headless = true;
        app = std::make_unique<Application>(cfg);
        physics = app->GetSystem<PhysicsSystem>();
        walls = LayerMask::GetMask({"Wall", "PhysicsObject"});
        GameObject* tiles = GameObject::Create("Walls");
        tiles->SetLayer(LayerMask::NameToLayer("Wall"));
        auto* tc = tiles->AddComponent<TilemapCollider2D>();
        tc->origin = {-10, -16};
        tc->rows = {"####################", "#..................#", "#....####....###...#",
                    "#..................#", "#..##.......##.....#", "#..................#",
                    "#......#####.......#", "#..................#", "#...###.......###..#",
                    "#..................#", "#..................#", "####################"};
        tc->cellSize = {1, 2.7f};
        // Runs after origin, rows and cellSize are set, so the collider is built from their final
        // values.
        tc->Rebuild();
        for (int i = 0; i < 300; ++i) {
            GameObject* g = GameObject::Create("thing");
            // Every third object, 100 of the 300, goes on the Zombie layer, which the walls mask
            // leaves out, so the engine's ray cast has objects to filter away.
            g->SetLayer(LayerMask::NameToLayer(i % 3 ? "PhysicsObject" : "Zombie"));
            g->transform()->SetPosition({Random::Range(-9.0f, 9.0f), Random::Range(-15.0f, 15.0f)});
            g->transform()->SetRotation(Random::Range(0.0f, 90.0f));
            if (i % 2) {
                g->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
            } else {
                g->AddComponent<CircleCollider2D>()->radius = 0.2f;
            }
        }
        app->StepFrame(0.02f);  // shapes settle to their authored fields
    }
    // Built on the first call and shared from then on, so the set-up cost falls outside the timed
    // loops, and the random layout is the same for both sides of a ratio.
    static Scene& Get() {
        static Scene scene;
        return scene;
    }
    // Spreads the origins over x from -8 to 8 and y from -14 to 14; i = 20 gives (-5, 6). As 17
    // and 29 share no factor, a point comes back only after 493 queries.
    Vec2 RayOrigin(int i) const { return {-8.0f + (i % 17), -14.0f + (i % 29)}; }
    Vec2 RayDir(int i) const { return math::Direction(i * 37.0f); }
};

void BM_EngineRaycast(benchmark::State& state) {
    Scene& s = Scene::Get();
    ContactFilter2D filter = ContactFilter2D::ForMask(s.walls, true);
    std::array<RaycastHit2D, 8> hits{};
    int i = 0, total = 0;
    for (auto _ : state) {
        total += s.physics->Raycast(s.RayOrigin(i), s.RayDir(i), filter, hits, 12.0f);
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_EngineRaycast);

// The same ray with a bare Box2D callback that keeps up to 8 hits unsorted.
void BM_Box2DRaycast(benchmark::State& state) {
    Scene& s = Scene::Get();
    struct Callback : b2RayCastCallback {
        std::array<b2Fixture*, 8> found{};
        int count = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            if (count < 8) found[count++] = f;
            // Returning 1 keeps the ray at full length, so Box2D goes on to further fixtures. From
            // the eighth hit on, returning fraction clips the ray there, leaving only nearer
            // fixtures to be reported, and those are no longer stored.
            return count < 8 ? 1.0f : fraction;
        }
    } cb;
    int i = 0, total = 0;
    for (auto _ : state) {
        // The callback object outlives the iteration; without this reset the array would stay full
        // and later rays would count 8 whatever they met.
        cb.count = 0;
        const Vec2 o = s.RayOrigin(i), e = o + s.RayDir(i) * 12.0f;
        s.physics->world().RayCast(&cb, {o.x, o.y}, {e.x, e.y});
        total += cb.count;
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_Box2DRaycast);

void BM_EngineOverlapCircle(benchmark::State& state) {
    Scene& s = Scene::Get();
    // Without a filter the engine accepts every layer, as the raw callback below does.
    ContactFilter2D filter = ContactFilter2D::NoFilter();
    std::array<Collider2D*, 64> found{};
    int i = 0, total = 0;
    for (auto _ : state) {
        total += s.physics->OverlapCircle(s.RayOrigin(i), 1.5f, filter, found);
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_EngineOverlapCircle);

// Broad phase plus Box2D's own overlap test per fixture.
void BM_Box2DOverlapCircle(benchmark::State& state) {
    Scene& s = Scene::Get();
    struct Callback : b2QueryCallback {
        b2CircleShape circle;
        b2Transform identity;
        std::array<b2Fixture*, 64> found{};
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            // A shape such as a chain has several children, each tested by itself. The break
            // counts a fixture once, however many of its children touch the circle.
            for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                if (b2TestOverlap(&circle, 0, f->GetShape(), c, identity, f->GetBody()->GetTransform())) {
                    found[count++] = f;
                    break;
                }
            }
            // Returning false ends the query once 64 fixtures are held, which keeps the next write
            // to found within its bounds.
            return count < 64;
        }
    } cb;
    // With an identity transform the circle's m_p is read as a world position, so moving the query
    // only means setting m_p.
    cb.identity.SetIdentity();
    cb.circle.m_radius = 1.5f;
    int i = 0, total = 0;
    for (auto _ : state) {
        cb.count = 0;
        const Vec2 c = s.RayOrigin(i);
        cb.circle.m_p = {c.x, c.y};
        b2AABB box;
        // The square around the circle is only the broad-phase filter: a fixture near its corner,
        // up to about 2.12 from the centre, can be reported and then fail the overlap test at
        // radius 1.5.
        box.lowerBound = {c.x - 1.5f, c.y - 1.5f};
        box.upperBound = {c.x + 1.5f, c.y + 1.5f};
        s.physics->world().QueryAABB(&cb, box);
        total += cb.count;
        ++i;
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_Box2DOverlapCircle);

}  // namespace

int main(int argc, char** argv) {
    return engine::bench::RunWithRatios(
        argc, argv,
        // A query is short, so the layer filter and the result list weigh more than on a step.
        {{"BM_EngineRaycast", "BM_Box2DRaycast", "engine_raycast_over_box2d_raycast", "<=1.5"},
         {"BM_EngineOverlapCircle", "BM_Box2DOverlapCircle", "engine_overlap_over_box2d_overlap", "<=1.5"}});
}
