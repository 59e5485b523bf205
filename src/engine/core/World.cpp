#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {
namespace {
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}
}  // namespace

World::World()
    : _behaviours(Behaviour::ALL_SLOT),
      _fixedUpdates(Behaviour::FIXED_UPDATE),
      _updates(Behaviour::UPDATE),
      _lateUpdates(Behaviour::LATE_UPDATE),
      _previous(CurrentWorld()) {
    CurrentWorld() = this;
}

World::~World() {
    // Objects go down while this world is still current: their hooks may use it.
    World* outer = CurrentWorld();
    CurrentWorld() = this;
    _routines.StopEverything();
    _scenes.DestroyAll();
    _routines.StopEverything();
    CurrentWorld() = outer == this ? _previous : outer;
}

World* World::Current() {
    return CurrentWorld();
}

void World::StepFrame(float realSeconds, const FrameHooks& hooks) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    time.frameCount += 1;
    time.unscaledDeltaTime = realSeconds;
    time.unscaledTime += realSeconds;
    time.deltaTime =
        _applicationPaused ? 0.0f : std::min(realSeconds, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;

    _scenes.ProcessLoads();
    if (hooks.pollInput) hooks.pollInput();

    // Fixed steps catch the physics clock up with the game clock.
    const double step = time.fixedDeltaTime;
    while (step > 0.0 && !_applicationPaused && time.fixedTime + step <= time.time + 1e-7) {
        time.fixedTime += step;
        RunFixedUpdate();
        time.inFixedStep = true;
        if (hooks.physicsStep) hooks.physicsStep();
        _routines.ResumeFixedWaits();
        time.inFixedStep = false;
    }

    RunUpdate();
    _routines.ResumeFrameWaits();
    RunLateUpdate();
    if (hooks.render) hooks.render();
    _routines.ResumeEndOfFrameWaits();
    TearDownDestroyed();
}

void World::SetApplicationPaused(bool paused) {
    if (_applicationPaused == paused) return;
    _applicationPaused = paused;
    // Index loop over a snapshot of the count: a hook may create behaviours,
    // which hear of the state from ApplicationPaused() instead.
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->IsLive()) b->OnApplicationPause(paused);
    }
}

void World::DeliverApplicationQuit() {
    if (_quitDelivered) return;
    _quitDelivered = true;
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->IsLive()) b->OnApplicationQuit();
    }
}

void World::RunFixedUpdate() {
    FlushStarts();
    time.inFixedStep = true;
    RunHook(_fixedUpdates, Behaviour::FIXED_UPDATE, &Behaviour::FixedUpdate);
    time.inFixedStep = false;
}

void World::RunUpdate() {
    FlushStarts();
    RunHook(_updates, Behaviour::UPDATE, &Behaviour::Update);
}

void World::RunLateUpdate() {
    RunHook(_lateUpdates, Behaviour::LATE_UPDATE, &Behaviour::LateUpdate);
}

void World::RunHook(UpdateList& list, size_t hookBit, void (Behaviour::*hook)()) {
    // Index loop over a snapshot of the count: behaviours added by a hook get
    // their first call next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->IsLive() || !b->_started) continue;
        if (b->_hooksNotOverridden & (1u << hookBit)) {
            list.Remove(b);
            continue;
        }
        (b->*hook)();
    }
}

void World::FlushStarts() {
    // Start may enable more behaviours; they join this same flush.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i].Get();
        if (b && b->IsLive() && !b->_started) {
            b->_started = true;
            b->Start();
        }
    }
    _pendingStart.clear();
}

void World::TearDownDestroyed() {
    // Index loops: OnDestroy may destroy more, which goes down in this pass too.
    for (size_t i = 0; i < _destroyComponents.size() || i < _destroyObjects.size(); ++i) {
        if (i < _destroyComponents.size()) {
            if (Component* c = _destroyComponents[i].Get()) c->gameObject()->RemoveComponent(c);
        }
        if (i < _destroyObjects.size()) {
            if (GameObject* g = _destroyObjects[i].Get()) g->TakeDown();
        }
    }
    _destroyComponents.clear();
    _destroyObjects.clear();

    for (UpdateList* list : {&_behaviours, &_fixedUpdates, &_updates, &_lateUpdates}) list->CompactIfSparse();
}

void World::RegisterBehaviour(Behaviour* b) {
    if (_behaviours.Contains(b)) return;
    _behaviours.Add(b);
    if (!b->_wantsFrameCallbacks) return;
    const auto join = [b](UpdateList& list, size_t hookBit) {
        if (!(b->_hooksNotOverridden & (1u << hookBit))) list.Add(b);
    };
    join(_fixedUpdates, Behaviour::FIXED_UPDATE);
    join(_updates, Behaviour::UPDATE);
    join(_lateUpdates, Behaviour::LATE_UPDATE);
}

void World::UnregisterBehaviour(Behaviour* b) {
    for (UpdateList* list : {&_behaviours, &_fixedUpdates, &_updates, &_lateUpdates}) list->Remove(b);
}

void World::QueueStart(Behaviour* b) {
    _pendingStart.emplace_back(b);
}

void World::QueueDestroy(GameObject* object) {
    _destroyObjects.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
    _destroyComponents.emplace_back(component);
}

GameObject* World::FindGameObject(std::string_view name) {
    for (Scene* s : _scenes.LoadedScenes()) {
        for (GameObject* root : s->Roots()) {
            if (!root->activeSelf()) continue;
            if (root->Name() == name) return root;
            if (GameObject* g = root->FindDescendant(name, false)) return g;
        }
    }
    return nullptr;
}

size_t World::LiveBehaviourCount() const {
    size_t live = 0;
    for (size_t i = 0; i < _behaviours.size(); ++i) live += _behaviours[i] && _behaviours[i]->IsLive();
    return live;
}

}  // namespace engine
