// The fixed step of shipped bullets ricocheting in a closed box: the engine's
// (every FixedUpdate, then the physics update) against a replay of the Box2D
// calls that step made, issued straight on a bare b2World holding copies of
// the same bodies. Also the cost per bullet as the count grows, against the
// same growth of the raw replay.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BulletBenchScene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsCallLog.h"

namespace {
using engine::PhysicsCall;
using Kestrune::bench::BulletBox;
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_STEPS = 100;
constexpr int RECORDED_STEPS = 250;

// Copies of every body and fixture of a world, with no listeners; each
// fixture keeps its collider's layer in its user data.
struct BareWorld {
    struct Pose {
        b2Body* body;
        b2Vec2 position;
        float angle;
        b2Vec2 velocity;
        float angular;
        bool awake;
    };
    std::unique_ptr<b2World> world;
    std::unordered_map<b2Body*, b2Body*> copyOf;
    std::vector<Pose> start;

    explicit BareWorld(b2World& source) : world(std::make_unique<b2World>(source.GetGravity())) {
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world->CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                auto* collider = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
                fd.userData.pointer = collider ? static_cast<uintptr_t>(collider->gameObject()->layer()) : 0;
                copy->CreateFixture(&fd);
            }
            if (b->GetType() == b2_dynamicBody) {
                b2MassData mass;
                b->GetMassData(&mass);
                copy->SetMassData(&mass);
            }
            copyOf[b] = copy;
            start.push_back({copy, b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(),
                             b->GetAngularVelocity(), b->IsAwake()});
        }
    }
    void Restart() {
        for (const Pose& p : start) {
            p.body->SetTransform(p.position, p.angle);
            p.body->SetLinearVelocity(p.velocity);
            p.body->SetAngularVelocity(p.angular);
            p.body->SetAwake(p.awake);
        }
    }
};

bool Accepts(b2Fixture* f, const PhysicsCall& c) {
    if (f->IsSensor() && !c.triggers) return false;
    return (c.layerMask >> (f->GetUserData().pointer & 31)) & 1u;
}

// The least a caller of Box2D itself would do for each recorded call.
struct Replayer {
    b2World* world;
    int found = 0;

    struct PointQuery : b2QueryCallback {
        const PhysicsCall* call;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            if (!Accepts(f, *call) || !f->TestPoint(call->a)) return true;
            ++count;
            return call->capacity == 0 || count < call->capacity;
        }
    };
    struct CircleQuery : b2QueryCallback {
        const PhysicsCall* call;
        b2CircleShape circle;
        b2Transform at;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            if (!Accepts(f, *call)) return true;
            const b2Shape* shape = f->GetShape();
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                if (b2TestOverlap(&circle, 0, shape, child, at, f->GetBody()->GetTransform())) {
                    ++count;
                    break;
                }
            }
            return count < call->capacity;
        }
    };
    struct Ray : b2RayCastCallback {
        const PhysicsCall* call;
        std::array<std::pair<float, b2Fixture*>, 16> hits{};
        int count = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            if (!Accepts(f, *call)) return -1.0f;
            if (call->capacity == 1) {
                hits[0] = {fraction, f};
                count = 1;
                return fraction;  // only the nearest matters
            }
            if (count < static_cast<int>(hits.size())) hits[count++] = {fraction, f};
            return 1.0f;
        }
    };

    void Run(const PhysicsCall& c) {
        switch (c.kind) {
            case PhysicsCall::QUERY_POINT: {
                PointQuery q;
                q.call = &c;
                b2AABB box;
                box.lowerBound = c.a - b2Vec2(1e-4f, 1e-4f);
                box.upperBound = c.a + b2Vec2(1e-4f, 1e-4f);
                world->QueryAABB(&q, box);
                found += q.count;
                break;
            }
            case PhysicsCall::QUERY_CIRCLE: {
                CircleQuery q;
                q.call = &c;
                q.circle.m_radius = c.value;
                q.at.Set(c.a, 0.0f);
                b2AABB box;
                box.lowerBound = c.a - b2Vec2(c.value, c.value);
                box.upperBound = c.a + b2Vec2(c.value, c.value);
                world->QueryAABB(&q, box);
                found += q.count;
                break;
            }
            case PhysicsCall::RAY_CAST: {
                Ray r;
                r.call = &c;
                world->RayCast(&r, c.a, c.b);
                std::sort(r.hits.begin(), r.hits.begin() + r.count,
                          [](const auto& x, const auto& y) { return x.first < y.first; });
                found += std::min(r.count, c.capacity);
                break;
            }
            case PhysicsCall::SET_TRANSFORM:
                c.body->SetTransform(c.a, c.value);
                break;
            case PhysicsCall::SET_VELOCITY:
                c.body->SetLinearVelocity(c.a);
                c.body->SetAngularVelocity(c.value);
                c.body->SetAwake(true);
                break;
            case PhysicsCall::WORLD_STEP:
                world->Step(c.value, c.velocityIterations, c.positionIterations);
                break;
        }
    }
};

// One representative run: the Box2D calls of RECORDED_STEPS steps after warm-up,
// on copies of the bodies as they stood when recording began.
struct Recording {
    std::unique_ptr<BareWorld> bare;
    std::vector<PhysicsCall> calls;
    std::vector<size_t> stepEnd;  // calls[stepEnd[i-1]..stepEnd[i]) belong to step i
    std::map<PhysicsCall::Kind, int> counts;
};

Recording Record(int bullets) {
    BulletBox box;
    box.Fire(bullets);
    for (int i = 0; i < WARM_UP_STEPS; ++i) box.Frame();
    Recording rec;
    rec.bare = std::make_unique<BareWorld>(box.physics->world());
    engine::PhysicsCallLog log;
    log.calls.reserve(static_cast<size_t>(bullets) * RECORDED_STEPS * 8);
    for (int i = 0; i < RECORDED_STEPS; ++i) {
        box.physics->SetCallLog(&log);
        box.FixedStep();
        box.physics->SetCallLog(nullptr);
        rec.stepEnd.push_back(log.calls.size());
        box.RestOfFrame();
    }
    rec.calls = std::move(log.calls);
    for (PhysicsCall& c : rec.calls) {
        if (c.body) c.body = rec.bare->copyOf.at(c.body);
        rec.counts[c.kind] += 1;
    }
    return rec;
}

// The engine's step and the replay of a recorded step of the same scene,
// one after the other in every iteration, so a machine that slows down or
// speeds up during the run weighs on both alike. The iteration time is the
// engine's; the counters hold both, in microseconds per step.
void BM_BulletStepAgainstReplay(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    BulletBox box;
    box.Fire(bullets);
    for (int i = 0; i < WARM_UP_STEPS; ++i) box.Frame();
    Recording rec = Record(bullets);
    Replayer replay{rec.bare->world.get()};
    size_t step = 0;
    double engineSeconds = 0.0, replaySeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        box.FixedStep();
        const auto t1 = Clock::now();
        box.RestOfFrame();

        if (step == rec.stepEnd.size()) {
            rec.bare->Restart();
            step = 0;
        }
        const size_t from = step == 0 ? 0 : rec.stepEnd[step - 1];
        const size_t to = rec.stepEnd[step];
        const auto t2 = Clock::now();
        for (size_t i = from; i < to; ++i) replay.Run(rec.calls[i]);
        const auto t3 = Clock::now();
        ++step;

        const double engine = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += engine;
        replaySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(engine);
    }
    benchmark::DoNotOptimize(replay.found);
    const double steps = static_cast<double>(state.iterations());
    const double recorded = static_cast<double>(rec.stepEnd.size());
    state.counters["bullets"] = bullets;
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["replay_us"] = replaySeconds / steps * 1e6;
    state.counters["rays/step"] = rec.counts[PhysicsCall::RAY_CAST] / recorded;
    state.counters["points/step"] = rec.counts[PhysicsCall::QUERY_POINT] / recorded;
    state.counters["transforms/step"] = rec.counts[PhysicsCall::SET_TRANSFORM] / recorded;
}
BENCHMARK(BM_BulletStepAgainstReplay)
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Prints the table, then the figures: the engine's step against the replay of
// its own Box2D calls (200 bullets), and the cost of one bullet among 400
// against one among 50, whose target is what raw Box2D shows on the same calls.
class Figures : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions, the median stands for the count; without, the one run.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const auto bullets = static_cast<int>(r.counters.at("bullets").value);
            const bool median = r.run_type == Run::RT_Aggregate;
            if (!median && _fromMedian.count(bullets)) continue;
            _engine[bullets] = r.counters.at("engine_us").value;
            _replay[bullets] = r.counters.at("replay_us").value;
            if (median) _fromMedian.insert(bullets);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The table may end in a colour reset; each figure starts a line of its own.
        std::fflush(stdout);
        GetOutputStream() << std::endl;
        if (Have(200))
            std::printf("figure: bullet_step_over_replay %.2f target 1.2\n", _engine[200] / _replay[200]);
        if (Have(400) && Have(50)) {
            const double engine = _engine[400] / _engine[50] * 50.0 / 400.0;
            const double raw = _replay[400] / _replay[50] * 50.0 / 400.0;
            std::printf("figure: bullet_cost_ratio_400_over_50 %.2f target %.2f\n", engine, raw);
        }
    }

private:
    bool Have(int bullets) const {
        return _engine.count(bullets) && _replay.count(bullets) && _replay.at(bullets) > 0 &&
               _engine.at(bullets) > 0;
    }
    std::map<int, double> _engine, _replay;
    std::set<int> _fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    // Three runs of each count unless told otherwise: the figures take the medians.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    bool told = false;
    for (int i = 1; i < argc; ++i)
        told = told || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!told) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Figures reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
