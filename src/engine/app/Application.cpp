#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/assets/Template.h"
#include "engine/backend/headless/HeadlessAudioSystem.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/backend/sdl/SdlAudioSystem.h"
#include "engine/backend/sdl/SdlInputSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {
Application*& CurrentApp() {
    static Application* current = nullptr;
    return current;
}

std::shared_ptr<Template> FindSceneTemplate(ResourceStore& store, const std::string& name) {
    std::string error;
    if (store.Find("Scenes/" + name, ".json")) {
        return std::dynamic_pointer_cast<Template>(store.Load("Scenes/" + name, typeid(Template)));
    }
    return std::dynamic_pointer_cast<Template>(store.Load(name, typeid(Template)));
}
}  // namespace

Application::Application(ApplicationConfig config) : _config(std::move(config)), _previous(CurrentApp()) {
    CurrentApp() = this;
    Random::InitState(_config.seed);
    std::vector<std::filesystem::path> roots = _config.resourceRoots;
    if (roots.empty()) roots.push_back(ResourceStore::DefaultRoot());
    _resources = std::make_unique<ResourceStore>(roots);
    _world = std::make_unique<World>();
    // Before any scene loads: it names the layers that templates refer to.
    AddSystem(std::make_unique<PhysicsSystem>(_resources.get()));

    _world->scenes().SetPreparer([this](const std::string& name) -> std::function<bool()> {
        std::shared_ptr<Template> scene = FindSceneTemplate(*_resources, name);
        if (!scene) return nullptr;
        return [scene] { return Instantiate(*scene) != nullptr; };
    });

    // Input first: it is polled before anything else in the frame.
    if (_config.headless) {
        AddSystem(std::make_unique<ScriptedInputSystem>());
    } else {
        AddSystem(std::make_unique<SdlInputSystem>(_config.windowWidth, _config.windowHeight));
    }
    std::unique_ptr<AudioSystem> audio;
    if (!_config.headless) audio = SdlAudioSystem::Open();  // warns and gives none without a device
    if (!audio) audio = std::make_unique<HeadlessAudioSystem>();
    AddSystem(std::move(audio));

    _hooks.pollInput = [this] {
        for (auto& s : _systems) s->PollInput();
    };
    _hooks.physicsStep = [this] {
        for (auto& s : _systems) s->FixedStep();
    };
    _hooks.render = [this] {
        for (auto& s : _systems) s->Render();
    };
}

Application::~Application() {
    // Objects first (their hooks may still reach systems), then the systems.
    _world.reset();
    _systems.clear();
    _resources.reset();
    if (CurrentApp() == this) CurrentApp() = _previous;
}

Application* Application::Current() { return CurrentApp(); }

EngineSystem* Application::AddSystem(std::unique_ptr<EngineSystem> system) {
    _systems.push_back(std::move(system));
    return _systems.back().get();
}

bool Application::LoadScene(const std::string& nameOrTemplate) {
    return _world->scenes().LoadSceneNow(nameOrTemplate);
}

void Application::StepFrame(float seconds) {
    if (seconds < 0.0f) seconds = _config.headlessFrameTime;
    _world->StepFrame(seconds, _hooks);
    for (auto& s : _systems) {
        s->FrameEnd();
        if (s->QuitRequested()) _quit = true;
    }
}

void Application::RunFrames(int frames) {
    for (int i = 0; i < frames && !_quit; ++i) StepFrame();
}

int Application::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_quit) {
        auto frameStart = clock::now();
        float seconds = _config.headless ? _config.headlessFrameTime
                                         : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        StepFrame(seconds);
        if (!_config.headless) {
            int fps = _world->time.targetFrameRate;
            if (fps > 0) {
                auto target = frameStart + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(target);
            }
        }
    }
    return 0;
}

}  // namespace engine
