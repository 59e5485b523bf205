#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ApplicationState.h"
#include "engine/app/EngineSystem.h"
#include "engine/app/FrameStats.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

struct ApplicationConfig {
    bool headless = true;
    // Seconds per frame of a headless run; a windowed run measures real time.
    float headlessFrameTime = 1.0f / 60.0f;
    std::vector<std::filesystem::path> resourceRoots;  // empty: the project's resources/
    uint32_t seed = 0;                                 // seeds the engine-wide random source
    // Headless: draw every frame (true) or only the frame a screenshot saves.
    bool headlessDrawEveryFrame = true;
    std::string title = "Kestrune";
    int windowWidth = 540;  // portrait, laid out from a 1080x1920 reference
    int windowHeight = 960;
};

// Owns the world, the resource store and the engine systems, and runs the
// frame loop. Headless, every frame lasts exactly headlessFrameTime, so a run
// is the same step for step (tests and tools rely on it).
//
// Application events (the window's focus and visibility, a phone's
// background, quit) are handled at the start of a frame, before its clock
// advances: systems, then behaviours, hear OnApplicationPause. While paused
// game time stands still; while nothing can be seen nothing is drawn and Run
// sleeps on the event queue. Headless runs have no window, so they pause only
// when told through PostEvent.
//
// Saves go to disk on the shared SaveWriter's thread. Their outcomes are
// delivered at the end of every frame; a pause and the quit wait until every
// queued save is written, since the platform may end the process after either.
class Application : public CurrentInstance<Application> {
public:
    explicit Application(ApplicationConfig config = {});
    ~Application();

    const ApplicationConfig& config() const { return _config; }
    World& world() { return *_world; }
    ResourceStore& resources() { return *_resources; }

    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Loads a scene by name ("Game" reads "Scenes/Game") or a template path.
    bool LoadScene(const std::string& nameOrTemplate);

    // One frame: `seconds` of real time, or the headless frame time when negative.
    void StepFrame(float seconds = -1.0f);
    void RunFrames(int frames);
    // Until Quit() or a system asks to stop; keeps to the target frame rate.
    int Run();
    // The same, asking `afterFrame` after every frame whether to go on.
    int Run(const std::function<bool()>& afterFrame);
    // Asked inside a frame, the frame finishes; behaviours hear
    // OnApplicationQuit once, when the loop has stopped.
    void Quit();

    // Queues an event for the start of the next frame: how the window reports
    // itself, and how a test drives a pause.
    void PostEvent(ApplicationEvent event) { _pendingEvents.push_back(event); }
    bool Paused() const { return _state.Paused(); }
    bool Invisible() const { return _state.Invisible(); }

    // Frames that nobody sees or hears, played only for how they end (a
    // solver's trials): the world and the systems skip what only shows or
    // sounds, and frames are not timed (frameStats() stands still). A
    // simulated run ends exactly as a shown one would.
    void SetSimulating(bool simulating);
    bool Simulating() const { return _world->Simulating(); }

    // Saves the last drawn frame as a PNG (windowed: drawn again offscreen at
    // the window's size). Without `error`, a failure is logged.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
    // A windowed application whose window could not open quits at once.
    bool WindowFailed() const { return _windowFailed; }

    // Every screen is laid out on this portrait reference size, in pixels.
    static constexpr Vec2 LAYOUT_SIZE{1080, 1920};
    bool IsQuitting() const { return _quit; }
    // Every frame's times and allocations so far (what --stats prints and F2 shows).
    const FrameStats& frameStats() const { return *_stats; }

    // Run's longest sleep while nothing is shown: it wakes sooner for any event.
    static constexpr int INVISIBLE_WAIT_MS = 250;

private:
    // Returns true when the application resumed in this batch.
    bool HandleApplicationEvents();
    void FinishQuit();

    ApplicationConfig _config;
    std::unique_ptr<ResourceStore> _resources;
    std::unique_ptr<World> _world;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    FrameHooks _hooks;
    std::unique_ptr<FrameStats> _stats = std::make_unique<FrameStats>();
    bool _quit = false;
    bool _inFrame = false;
    ApplicationState _state;
    std::vector<ApplicationEvent> _pendingEvents;
    uint64_t _sdlEventsConnection = 0;
    uint64_t _sdlAppEventsConnection = 0;
    bool _windowFailed = false;
};

}  // namespace engine
