// Raising a game event that 100 listeners answer.
#include <benchmark/benchmark.h>

#include "Figure.h"
#include "RecordingReporter.h"

#include "engine/app/Application.h"
#include "foundation/IntEvent.h"

namespace {

using TamberHelper::Events::IntEvent;

// Times one Raise of an int event on 100 listeners and prints the result as a figure. The
// listeners share a single IntEvent and each adds the raised value to its own total; main reads
// the recorded time once the run is over.
class Sum
    : public TamberHelper::Events::BaseGameEventListener<int, IntEvent, TamberHelper::Events::IntResponse> {
public:
    long total = 0;
    void OnEventRaised(int item) override { total += item; }
};

void BM_RaiseWith100Listeners(benchmark::State& state) {
    engine::Application app;
    auto event = std::make_shared<IntEvent>();
    std::vector<Sum*> listeners;
    for (int i = 0; i < 100; ++i) {
        auto* go = engine::GameObject::Create("listener");
        // The object stays inactive until gameEvent is assigned, so the listener already has its
        // event when SetActive(true) runs.
        go->SetActive(false);
        auto* s = go->AddComponent<Sum>();
        s->gameEvent = event;
        go->SetActive(true);
        listeners.push_back(s);
    }
    for (auto _ : state) event->Raise(1);
    benchmark::DoNotOptimize(listeners.front()->total);
    // Counts each listener's answer as one item: 1,000 iterations make 100,000 items, while the
    // time per iteration still covers a whole Raise.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RaiseWith100Listeners);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Ten nanoseconds a listener: an event raised every frame stays far below a frame's budget.
    const double ns = reporter.Nanoseconds("BM_RaiseWith100Listeners");
    if (ns > 0) PrintFigure("raise_event_100_listeners_ns", ns, "<=1000");
    return 0;
}
