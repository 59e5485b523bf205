#pragma once

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Reuses instances of templates that come and go often (bullets, coins,
// impact effects). A spawned instance runs Awake once in its life, when first
// made active; reuse only disables and re-enables it, so per-use state is the
// game's to reset. Pooled instances live in the persistent scene, so scene
// loads do not take them away.
class ObjectPool {
public:
    // Makes `count` inactive instances up front.
    static void Prepare(const std::shared_ptr<Template>& source, int count);
    // An active instance at the given world pose: a free one, or a new one.
    static GameObject* Spawn(const std::shared_ptr<Template>& source, Vec2 position, float rotation);
    // Deactivates the instance and gives it back to its pool. An object that
    // did not come from a pool is destroyed instead (with a warning).
    static void Release(GameObject* instance);

    static int FreeCount(const std::shared_ptr<Template>& source);
    static int SpawnedCount(const std::shared_ptr<Template>& source);
    // Every spawned instance of every pool, released at once (a level clean-up).
    static void ReleaseAll();
    // Every pool as Prepare left it: spawned instances back, those made beyond
    // the prepared count destroyed, each instance used since replaced by a
    // fresh copy in its place, so the same spawns get instances in the same
    // state and order as after a fresh Prepare. False when a prepared instance
    // is gone (destroyed rather than released): the pools then no longer
    // match a fresh Prepare.
    static bool RewindToPrepared();
};

}  // namespace engine
