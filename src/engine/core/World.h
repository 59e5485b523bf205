#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateList.h"

namespace engine {

class Behaviour;

// What the application plugs into a frame; any may be empty.
struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void()> physicsStep;  // the step itself, then contact callbacks
    std::function<void()> render;
};

// Everything alive in a running game: scenes and their objects, the clock,
// routines, the update lists and the queue of objects to take down.
//
// One frame, in order:
//   1. scene loads requested earlier complete; input is polled
//   2. fixed steps until the game time is caught up: Start where due,
//      FixedUpdate, the physics step with its contact callbacks, fixed waits
//   3. Start where due, then Update of every live behaviour in creation order
//   4. routines waiting for the next frame, for time or for a condition resume
//   5. LateUpdate, then rendering
//   6. routines waiting for the end of the frame resume
//   7. objects destroyed during the frame are taken down
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world still alive.
    static World* Current();

    TimeState time;
    SceneManager& scenes() { return _scenes; }
    RoutineScheduler& routines() { return _routines; }

    // Application events: each live behaviour's OnApplicationPause or
    // OnApplicationQuit, in creation order. A pause equal to the current
    // state delivers nothing; quit is delivered at most once.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _applicationPaused; }
    void DeliverApplicationQuit();

    // A run that nobody watches or hears, played only for how it ends (a
    // solver's trials; see Application::SetSimulating). Components whose work
    // only shows skip it here; nothing that can change the game's course may
    // look at this.
    void SetSimulating(bool simulating) { _simulating = simulating; }
    bool Simulating() const { return _simulating; }

    // Advances one frame that took `realSeconds`; while the application is
    // paused game time stands still (deltaTime 0, no fixed steps).
    void StepFrame(float realSeconds, const FrameHooks& hooks = {});
    // The clock back to its state at construction (frame 0, time 0), for a
    // driver that builds its scene again and wants it to run as from the start.
    void ResetClock() { time = TimeState{}; }

    // The phases, for drivers that need them one by one.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void TearDownDestroyed();

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : _scenes.LoadedScenes()) {
            for (GameObject* root : s->Roots()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // A root or descendant with this name in any loaded scene (active objects only).
    GameObject* FindGameObject(std::string_view name);

    size_t LiveBehaviourCount() const;

private:
    friend class Behaviour;
    friend class GameObject;

    // Calls `hook` on the live, started behaviours of `list` that override it.
    void RunHook(UpdateList& list, unsigned hookBit, void (Behaviour::*hook)());
    void RegisterBehaviour(Behaviour* b);
    // A registered behaviour that became live goes on the lists of the hooks
    // it overrides; one that stopped being live leaves them.
    void JoinUpdateLists(Behaviour* b);
    void LeaveUpdateLists(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    void FlushStarts();
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);

    SceneManager _scenes;
    RoutineScheduler _routines;
    // Every live behaviour, in creation order: application events go to all.
    UpdateList _behaviours;
    // The behaviours whose type overrides the hook, found out on the first call
    // (see Behaviour): most components have no per-frame work, and walking
    // them every frame was a good part of a frame's cost.
    UpdateList _fixedUpdates;
    UpdateList _updates;
    UpdateList _lateUpdates;
    uint64_t _nextOrder = 1;
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    World* _previous = nullptr;
    bool _applicationPaused = false;
    bool _quitDelivered = false;
    bool _simulating = false;
};

}  // namespace engine
