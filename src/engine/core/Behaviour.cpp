/*
 * Keeps a behaviour's place in the world's update lists, and its routines, in step with whether it
 * is live. SetEnabled changes the flag and leaves the rest to RefreshLive; BecameLive joins the
 * lists, while StoppedBeingLive leaves them and stops the routines. The base per-frame hooks only
 * record that they ran.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() {
    // No world may be current by the time this runs, so unlike the other methods it checks first.
    if (World* w = World::Current()) {
        if (_runningRoutines > 0) w->routines().StopAll(this);
        w->UnregisterBehaviour(this);
    }
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    RefreshLive();
}

void Behaviour::FixedUpdate() {
    // Hook values are bit positions: this sets 1, Update sets 2 and LateUpdate sets 4.
    _hooksNotOverridden |= 1u << FIXED_UPDATE;
}

void Behaviour::Update() {
    _hooksNotOverridden |= 1u << UPDATE;
}

void Behaviour::LateUpdate() {
    _hooksNotOverridden |= 1u << LATE_UPDATE;
}

void Behaviour::BecameLive() {
    World* world = World::Current();
    world->JoinUpdateLists(this);
    // A behaviour that has already started rejoins the lists without a second Start.
    if (!_started) world->QueueStart(this);
}

void Behaviour::StoppedBeingLive() {
    World::Current()->LeaveUpdateLists(this);
    if (_runningRoutines > 0) World::Current()->routines().StopAll(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    // Awake may start routines before OnEnable has been delivered.
    const bool active = _enabled && gameObject() && gameObject()->activeInHierarchy() && !_destroyed;
    if (!active) {
        Log::Warning("Routine not started: '" + (gameObject() ? gameObject()->Name() : std::string("?")) +
                     "' is inactive");
        return 0;
    }
    return World::Current()->routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineId id) {
    // 0 is what StartRoutine returns when it refuses, so callers may pass its result back
    // unchecked.
    if (id != 0) World::Current()->routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    if (_runningRoutines > 0) World::Current()->routines().StopAll(this);
}

}  // namespace engine
