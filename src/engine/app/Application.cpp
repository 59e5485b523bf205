#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/app/FrameStatsOverlay.h"
#include "engine/assets/Template.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/backend/sdl/SdlApplicationEvents.h"
#include "engine/backend/sdl/SdlAudioSystem.h"
#include "engine/backend/sdl/SdlEvents.h"
#include "engine/backend/sdl/SdlInputSystem.h"
#include "engine/backend/sdl/SdlWindowSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
std::shared_ptr<Template> FindSceneTemplate(ResourceStore& store, const std::string& name) {
    if (store.Find("Scenes/" + name, ".json")) {
        return std::dynamic_pointer_cast<Template>(store.Load("Scenes/" + name, typeid(Template)));
    }
    return std::dynamic_pointer_cast<Template>(store.Load(name, typeid(Template)));
}
}  // namespace

Application::Application(ApplicationConfig config) : _config(std::move(config)) {
    Random::InitState(_config.seed);
    std::vector<std::filesystem::path> roots = _config.resourceRoots;
    if (roots.empty()) {
        roots = ResourceStore::DefaultRoots();
        std::error_code ec;
        if (!std::filesystem::is_directory(roots.front(), ec))
            Log::Error("No resource folder found; searched " + ResourceStore::DescribeSearch() +
                       ". Set KESTRUNE_RESOURCES to the game's resources folder.");
    }
    _resources = std::make_unique<ResourceStore>(roots);
    _world = std::make_unique<World>();
    // Before any scene loads: it names the layers that templates refer to.
    AddSystem(std::make_unique<PhysicsSystem>(_resources.get()));

    _world->scenes().SetPreparer([this](const std::string& name) -> std::function<bool()> {
        std::shared_ptr<Template> scene = FindSceneTemplate(*_resources, name);
        if (!scene) return nullptr;
        return [scene] { return Instantiate(*scene) != nullptr; };
    });

    // The window first: its event pump feeds input, which is polled next.
    RenderDevice* windowDevice = nullptr;
    if (!_config.headless) {
        SdlWindowSystem::Settings window;
        window.title = _config.title;
        window.width = _config.windowWidth;
        window.height = _config.windowHeight;
        window.layout = LAYOUT_SIZE;
        std::string error;
        if (auto system = SdlWindowSystem::Open(window, error)) {
            windowDevice = system->device();
            AddSystem(std::move(system));
        } else {
            Log::Error("Window: " + error);
            _windowFailed = true;
            Quit();
        }
    }
    if (_config.headless) {
        AddSystem(std::make_unique<ScriptedInputSystem>());
    } else {
        // Mouse and fingers arrive in layout pixels: the renderer's logical size maps them.
        auto* input = static_cast<SdlInputSystem*>(AddSystem(std::make_unique<SdlInputSystem>(
            static_cast<int>(LAYOUT_SIZE.x), static_cast<int>(LAYOUT_SIZE.y))));
        _sdlEventsConnection =
            SdlEvents::Subscribe([input](const SDL_Event& e) { input->HandleSdlEvent(e); });
        _sdlAppEventsConnection = SdlEvents::Subscribe([this](const SDL_Event& e) {
            if (auto event = ApplicationEventFromSdl(e)) PostEvent(*event);
        });
    }
    std::unique_ptr<AudioSystem> audio;
    if (!_config.headless) audio = SdlAudioSystem::Open();  // warns and gives none without a device
    if (!audio) audio = std::make_unique<HeadlessAudioSystem>();
    AddSystem(std::move(audio));
    if (windowDevice) {
        AddSystem(std::make_unique<RenderSystem>(windowDevice));
    } else {
        // Headless frames are drawn at the window's size into an image, so a
        // screenshot shows what the window would.
        auto image =
            std::make_unique<HeadlessRenderDevice>(_config.windowWidth, _config.windowHeight, LAYOUT_SIZE);
        RenderDevice* device = image.get();
        auto* render =
            static_cast<RenderSystem*>(AddSystem(std::make_unique<RenderSystem>(device, std::move(image))));
        render->SetDrawEveryFrame(_config.headlessDrawEveryFrame);
    }
    // A screen larger than the reference layout shows sprites magnified: they
    // come from the atlases of twice the density where those were built.
    const Vec2 output = windowDevice ? windowDevice->OutputSize()
                                     : Vec2{static_cast<float>(_config.windowWidth),
                                            static_cast<float>(_config.windowHeight)};
    if (output.x > LAYOUT_SIZE.x || output.y > LAYOUT_SIZE.y) _resources->SetImageDensity(2);
    // After input (its poll reads this frame's pointer) and over the renderer it draws with.
    AddSystem(std::make_unique<UISystem>(GetSystem<RenderSystem>()));
    // Last: it draws over the interface.
    AddSystem(std::make_unique<FrameStatsOverlay>(*_stats, GetSystem<RenderSystem>()));

    _hooks.pollInput = [this] {
        for (auto& s : _systems) s->PollInput();
    };
    _hooks.physicsStep = [this] {
        const bool timed = !Simulating();
        if (timed) _stats->BeginPhysics();
        for (auto& s : _systems) s->FixedStep();
        if (timed) _stats->EndPhysics();
    };
    _hooks.render = [this] {
        if (_state.Invisible()) return;  // a minimised or background window: nobody would see it
        const bool timed = !Simulating();
        if (timed) _stats->BeginDrawing();
        for (auto& s : _systems) s->Render();
        if (timed) _stats->EndDrawing();
    };
}

Application::~Application() {
    SaveWriter::Shared().Wait();
    // Objects first (their hooks may still reach systems), then the systems.
    _world.reset();
    if (_sdlEventsConnection) SdlEvents::Unsubscribe(_sdlEventsConnection);
    if (_sdlAppEventsConnection) SdlEvents::Unsubscribe(_sdlAppEventsConnection);
    // Last added first: a later system may hold an earlier one (the interface holds the renderer).
    while (!_systems.empty()) _systems.pop_back();
    _resources.reset();
    SaveWriter::Shared().Wait();  // saves the teardown made
}

EngineSystem* Application::AddSystem(std::unique_ptr<EngineSystem> system) {
    _systems.push_back(std::move(system));
    return _systems.back().get();
}

void Application::SetSimulating(bool simulating) {
    if (simulating == Simulating()) return;
    _world->SetSimulating(simulating);
    for (auto& s : _systems) s->OnSimulating(simulating);
}

bool Application::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    std::string why;
    RenderSystem* render = GetSystem<RenderSystem>();
    bool ok = render && render->SaveScreenshot(file, why, _config.windowWidth, _config.windowHeight);
    if (!render) why = "no renderer";
    if (!ok) {
        why = "Screenshot '" + file.string() + "' not saved: " + why;
        if (error) {
            *error = why;
        } else {
            Log::Error(why);
        }
    }
    return ok;
}

bool Application::LoadScene(const std::string& nameOrTemplate) {
    return _world->scenes().LoadSceneNow(nameOrTemplate);
}

void Application::Quit() {
    _quit = true;
    if (!_inFrame) FinishQuit();
}

void Application::FinishQuit() {
    _quit = true;
    _world->DeliverApplicationQuit();
    SaveWriter::Shared().Wait();
}

bool Application::HandleApplicationEvents() {
    bool resumed = false;
    // Swapped out first: a hook may post more, which wait for the next frame.
    std::vector<ApplicationEvent> events;
    events.swap(_pendingEvents);
    for (ApplicationEvent event : events) {
        if (!_state.Apply(event)) continue;
        const bool paused = _state.Paused();
        for (auto& s : _systems) s->OnApplicationPause(paused);
        _world->SetApplicationPaused(paused);
        // What the pause saved is on disk before the platform may end the process.
        if (paused) SaveWriter::Shared().Wait();
        resumed = !paused;
    }
    if (_state.QuitAsked()) _quit = true;
    return resumed && !_state.Paused();
}

void Application::StepFrame(float seconds) {
    if (seconds < 0.0f) seconds = _config.headlessFrameTime;
    _inFrame = true;
    // Six clock reads a frame are a good part of a simulated frame's cost.
    const bool timed = !Simulating();
    if (timed) _stats->BeginFrame();
    for (auto& s : _systems) s->PumpEvents();
    // The first frame after a pause would otherwise carry the whole time away
    // (minutes in the background): it counts as one ordinary frame.
    if (HandleApplicationEvents()) seconds = std::min(seconds, _config.headlessFrameTime);
    if (!_quit) {
        _world->StepFrame(seconds, _hooks);
        for (auto& s : _systems) {
            s->FrameEnd();
            if (s->QuitRequested()) _quit = true;
        }
        SaveWriter::Shared().DeliverFinished();
    }
    if (timed) _stats->EndFrame();
    _inFrame = false;
    if (_quit) FinishQuit();
}

void Application::RunFrames(int frames) {
    for (int i = 0; i < frames && !_quit; ++i) StepFrame();
}

int Application::Run() {
    return Run([] { return true; });
}

int Application::Run(const std::function<bool()>& afterFrame) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_quit) {
        auto frameStart = clock::now();
        float seconds = _config.headless ? _config.headlessFrameTime
                                         : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        StepFrame(seconds);
        if (_quit || !afterFrame()) break;
        if (!_config.headless && _state.Invisible()) {
            // Nothing is drawn: sleep until the platform says something (a
            // restore, a quit) or a while has passed, so a minimised game costs
            // next to no processor time.
            if (auto* window = GetSystem<SdlWindowSystem>()) window->WaitForEvents(INVISIBLE_WAIT_MS);
        } else if (!_config.headless) {
            int fps = _world->time.targetFrameRate;
            if (fps > 0) {
                auto target = frameStart + std::chrono::duration_cast<clock::duration>(
                                               std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(target);
            }
        }
    }
    FinishQuit();
    return 0;
}

}  // namespace engine
