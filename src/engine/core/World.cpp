/*
 * Drives the frame and owns the lists behind it. Behaviours get a creation number once, then join
 * or leave the update lists as they become live or stop being so. Starts and destructions are
 * queued: starts are flushed before FixedUpdate and Update, destructions at the end of the frame.
 * Hooks may therefore create, enable or destroy objects while a list is being walked.
 */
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

// Worlds form a chain: each remembers the one that was current before it, and the destructor hands
// that one back.
World::World() : _previous(CurrentWorld()) {
    CurrentWorld() = this;
}

World::~World() {
    // Objects go down while this world is still current: their hooks may use it.
    World* outer = CurrentWorld();
    CurrentWorld() = this;
    _routines.StopEverything();
    _scenes.DestroyAll();
    // Stops routines that were started while the scenes were going down.
    _routines.StopEverything();
    CurrentWorld() = outer == this ? _previous : outer;
}

World* World::Current() {
    return CurrentWorld();
}

void World::StepFrame(float realSeconds, const FrameHooks& hooks) {
    // Negative frame times count as zero, so the clocks don't run backwards.
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    time.frameCount += 1;
    time.unscaledDeltaTime = realSeconds;
    time.unscaledTime += realSeconds;
    // The clamp comes before the scale: a frame of 0.5 s with the limit at 1/3 and scale 2
    // advances game time by about 0.667 s. The unscaled clock still gets the full 0.5.
    time.deltaTime =
        _applicationPaused ? 0.0f : std::min(realSeconds, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;

    _scenes.ProcessLoads();
    if (hooks.pollInput) hooks.pollInput();

    // Fixed steps catch the physics clock up with the game clock.
    const double step = time.fixedDeltaTime;
    // At 0.02 per step, a 0.1 s frame from zero runs five steps. The small tolerance keeps
    // rounding from putting off a step that is just due. The pause flag is tested each time round
    // because a hook may set it.
    while (step > 0.0 && !_applicationPaused && time.fixedTime + step <= time.time + 1e-7) {
        time.fixedTime += step;
        RunFixedUpdate();
        // RunFixedUpdate cleared the flag on its way out; it is set again so that contact
        // callbacks and resumed routines also read the fixed delta time.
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
    // Set before the hooks run, so that they already read the new state.
    _applicationPaused = paused;
    // Behaviours a hook creates hear of the state from ApplicationPaused() instead.
    _behaviours.ForEach(_nextOrder, [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void World::DeliverApplicationQuit() {
    if (_quitDelivered) return;
    _quitDelivered = true;
    _behaviours.ForEach(_nextOrder, [](Behaviour* b) { b->OnApplicationQuit(); });
}

void World::RunFixedUpdate() {
    // Starts are flushed before the flag is set, so Start reads the frame's delta time, not the
    // fixed one.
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

void World::RunHook(UpdateList& list, unsigned hookBit, void (Behaviour::*hook)()) {
    // Behaviours created by a hook get their first call next frame.
    list.ForEach(_nextOrder, [&list, hookBit, hook](Behaviour* b) {
        if (!b->_started) return;
        // Once the bit is set the behaviour leaves the list for good, as JoinUpdateLists tests the
        // same bit. Removing it mid-visit is fine because its slot stays as a hole.
        if (b->_hooksNotOverridden & (1u << hookBit)) {
            list.Remove(b);
            return;
        }
        (b->*hook)();
    });
}

void World::FlushStarts() {
    // Start may enable more behaviours; they join this same flush.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i].Get();
        // An entry that isn't live at this point is dropped by the clear below without being
        // started.
        if (b && b->IsLive() && !b->_started) {
            // Marked first, so that a second queue entry, or a nested flush, can't start it again.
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
            // The reference is looked up at its turn, since an earlier teardown in this pass may
            // have taken the component with it.
            if (Component* c = _destroyComponents[i].Get()) c->gameObject()->RemoveComponent(c);
        }
        if (i < _destroyObjects.size()) {
            if (GameObject* g = _destroyObjects[i].Get()) g->TakeDown();
        }
    }
    _destroyComponents.clear();
    _destroyObjects.clear();

    // No visit is running at this point of a frame, so the lists may shift their entries.
    for (UpdateList* list : {&_behaviours, &_fixedUpdates, &_updates, &_lateUpdates}) list->CompactIfSparse();
}

void World::RegisterBehaviour(Behaviour* b) {
    // A non-zero order means already registered: the number is given once, so a behaviour keeps
    // its place when it leaves and returns.
    if (b->_order != 0) return;
    b->_order = _nextOrder++;
    if (b->IsLive()) JoinUpdateLists(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    LeaveUpdateLists(b);
}

void World::JoinUpdateLists(Behaviour* b) {
    if (b->_order == 0) return;  // a tree still being built off-scene joins when placed
    _behaviours.Add(b);
    // Such a behaviour still gets application events through the list above.
    if (!b->_wantsFrameCallbacks) return;
    const auto join = [b](UpdateList& list, unsigned hookBit) {
        if (!(b->_hooksNotOverridden & (1u << hookBit))) list.Add(b);
    };
    join(_fixedUpdates, Behaviour::FIXED_UPDATE);
    join(_updates, Behaviour::UPDATE);
    join(_lateUpdates, Behaviour::LATE_UPDATE);
}

void World::LeaveUpdateLists(Behaviour* b) {
    if (b->_order == 0) return;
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

// Returns the first match, testing a root before its descendants, in scene order. An inactive root
// hides its whole subtree; null when nothing matches.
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
    return _behaviours.CountPresent();
}

}  // namespace engine
