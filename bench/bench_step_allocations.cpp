// Heap allocations per fixed step once a busy level has warmed up: 50 shipped
// bullets ricocheting above a ledge, zombies standing under it watching them,
// coins bouncing about their feet. Every malloc-family call of the program is
// counted (operator new and Box2D's b2Alloc both end in malloc).
//
// KESTRUNE_ALLOC_TRACE=N prints the call stack of the first N counted
// allocations to stderr, to find where they come from.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Figure.h"

#include "BulletBenchScene.h"
#include "engine/assets/Template.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/ObjectPoolSettings.h"
#include "level/Coin.h"

namespace {
using Kestrune::bench::BOX_HEIGHT;
using Kestrune::bench::BOX_WIDTH;
using Kestrune::bench::BulletBox;

constexpr int BULLETS = 50;
constexpr int ZOMBIES = 5;
constexpr int COINS = 20;
constexpr int IMPACTS = 64;
constexpr float LEDGE_Y = -11.0f;    // top of the zombies' room
constexpr int WARM_UP_FRAMES = 300;  // everything spawned, pools and buffers at their size
constexpr int MAX_WARM_UP_FRAMES = 20000;
constexpr int KICK_EVERY = 40;  // frames between pushes that keep the coins in the air

struct BusyLevel {
    BulletBox box;
    std::vector<engine::Rigidbody2D*> coins;
    int frames = 0;

    BusyLevel() {
        auto pools = box.app->resources().Load<ObjectPoolSettings>("Settings/ObjectPoolSettings");
        if (pools) pools->WarmUp();
        // The shipped pool is sized for the hero's few bullets; fifty bouncing
        // ones keep more impacts alive at once, as a level with many would set.
        engine::ObjectPool::Prepare(box.app->resources().Load<engine::Template>("Projectiles/BulletImpact"),
                                    IMPACTS);
        // A ledge the bullets bounce on; the zombies' room is below it.
        BulletBox::Wall({0, LEDGE_Y + 0.25f}, {BOX_WIDTH, 0.5f});
        auto zombie = box.app->resources().Load<engine::Template>("Zombies/Zombie");
        const float floor = -BOX_HEIGHT / 2;
        for (int i = 0; i < ZOMBIES; ++i) {
            engine::Instantiate(*zombie, {-6.0f + 3.0f * static_cast<float>(i), floor}, 0.0f);
        }
        Kestrune::Coin::SpawnCoins(COINS, {0, floor + 2.0f}, {1, 0}, -3.0f, 3.0f, 2.0f, 5.0f);
        for (auto* coin : box.app->world().FindObjectsOfType<Kestrune::Coin>()) {
            coins.push_back(coin->gameObject()->GetComponent<engine::Rigidbody2D>());
        }
        const float top = BOX_HEIGHT / 2, bottom = LEDGE_Y + 0.5f;
        box.Fire(BULLETS, {0, (top + bottom) / 2}, {BOX_WIDTH - 1, top - bottom - 1});
        for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame(i);
        // Headless audio keeps a record of every sound in storage it reuses once
        // full; play until it has come round once.
        auto* audio = box.app->GetSystem<engine::HeadlessAudioSystem>();
        for (size_t last = 0; audio && frames < MAX_WARM_UP_FRAMES; Frame(frames)) {
            const size_t now = audio->Played().size();
            if (now < last) break;
            last = now;
        }
    }
    void Kick(int frame) {
        if (frame % KICK_EVERY != 0) return;
        for (size_t i = 0; i < coins.size(); ++i) {
            const float side = (i % 2 ? 1.0f : -1.0f) * static_cast<float>(i % 5);
            coins[i]->AddForce({side, 4.0f}, engine::ForceMode2D::Impulse);
        }
    }
    void Frame(int frame) {
        frames = frame + 1;
        Kick(frame);
        box.FixedStep();
        box.RestOfFrame();
    }
};

template <typename F>
long CountAllocations(F&& f) {
    const long before = g_allocations.load();
    g_counting = true;
    f();
    g_counting = false;
    return g_allocations.load() - before;
}

long g_perStep = -1, g_perFrame = -1;
double g_perStepAverage = 0, g_perFrameAverage = 0;

void BM_AllocationsPerFixedStep(benchmark::State& state) {
    BusyLevel level;
    TraceFromEnvironment();
    long inSteps = 0, inFrames = 0, steps = 0;
    int frame = level.frames;
    for (auto _ : state) {
        level.Kick(frame++);
        inSteps += CountAllocations([&] { level.box.FixedStep(); });
        inFrames += CountAllocations([&] { level.box.RestOfFrame(); });
        ++steps;
    }
    g_traceLeft = 0;
    g_perStep = inSteps;
    g_perStepAverage = static_cast<double>(inSteps) / static_cast<double>(steps);
    g_perFrameAverage = static_cast<double>(inSteps + inFrames) / static_cast<double>(steps);
    g_perFrame = inSteps + inFrames;
    state.counters["allocs/step"] = g_perStepAverage;
    state.counters["allocs/frame"] = g_perFrameAverage;
    state.counters["coins"] = static_cast<double>(level.coins.size());
}
BENCHMARK(BM_AllocationsPerFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_perStep >= 0) {
        std::printf("allocations per fixed step = %.3f (target 0; %ld in all)\n", g_perStepAverage,
                    g_perStep);
        std::printf("allocations per whole frame (one fixed step) = %.3f (%ld in all)\n", g_perFrameAverage,
                    g_perFrame);
        PrintFigure("allocations_per_fixed_step", g_perStepAverage, "<=0");
        PrintFigure("allocations_per_undrawn_frame", g_perFrameAverage, "<=0");
    }
    return 0;
}
