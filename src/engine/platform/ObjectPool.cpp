#include "engine/platform/ObjectPool.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The pools of one world, kept on a hidden persistent object so they end with it.
class ObjectPoolHolder : public Behaviour {
public:
    ObjectPoolHolder() : Behaviour(false) {}

    struct Pool {
        std::shared_ptr<Template> source;
        std::vector<Ref<GameObject>> free;
        std::vector<Ref<GameObject>> spawned;
        int prepared = 0;  // the most instances asked for up front
        // The instances Prepare made, in that order; those made later are
        // extras of a busy moment.
        std::vector<Ref<GameObject>> made;
    };
    std::map<const Template*, Pool> pools;
    struct Owner {
        Ref<GameObject> instance;  // an address can be reused once its object is gone
        const Template* source;
        bool used = false;  // spawned since it was made: it carries state of that use
    };
    std::map<const GameObject*, Owner> owner;  // every instance made by a pool

    static ObjectPoolHolder* Get() {
        if (ObjectPoolHolder* h = held.Get()) return h;
        GameObject* go = GameObject::Create("ObjectPool");
        GameObject::DontDestroyOnLoad(go);
        held = Ref<ObjectPoolHolder>(go->AddComponent<ObjectPoolHolder>());
        return held.Get();
    }

    Pool& PoolFor(const std::shared_ptr<Template>& source) {
        Pool& p = pools[source.get()];
        if (!p.source) p.source = source;
        return p;
    }

    GameObject* Make(Pool& pool) {
        InstantiateParams params;
        params.parent = gameObject();
        params.active = false;
        GameObject* go = Instantiate(*pool.source, params);
        if (go) owner[go] = {Ref<GameObject>(go), pool.source.get()};
        return go;
    }

    static inline Ref<ObjectPoolHolder> held;
};

void Prune(std::vector<Ref<GameObject>>& list) {
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
}

}  // namespace

void ObjectPool::Prepare(const std::shared_ptr<Template>& source, int count) {
    if (!source) return;
    ObjectPoolHolder* holder = ObjectPoolHolder::Get();
    auto& pool = holder->PoolFor(source);
    Prune(pool.free);
    pool.prepared = std::max(pool.prepared, count);
    for (int i = static_cast<int>(pool.free.size()); i < count; ++i) {
        GameObject* go = holder->Make(pool);
        if (!go) return;  // the template is broken; its errors are logged
        pool.free.emplace_back(go);
        pool.made.emplace_back(go);
    }
    // Spawning every prepared instance then needs no room in the spawned list.
    pool.spawned.reserve(pool.spawned.size() + pool.free.size());
}

GameObject* ObjectPool::Spawn(const std::shared_ptr<Template>& source, Vec2 position, float rotation) {
    if (!source) return nullptr;
    ObjectPoolHolder* holder = ObjectPoolHolder::Get();
    auto& pool = holder->PoolFor(source);
    Prune(pool.free);
    GameObject* go = nullptr;
    while (!pool.free.empty() && !go) {
        go = pool.free.back().Get();
        pool.free.pop_back();
        if (go && go->IsDestroyRequested()) go = nullptr;
    }
    if (!go) go = holder->Make(pool);
    if (!go) return nullptr;
    holder->owner[go].used = true;
    go->transform()->SetParent(nullptr, false);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    Prune(pool.spawned);
    pool.spawned.emplace_back(go);
    go->SetActive(true);
    return go;
}

void ObjectPool::Release(GameObject* instance) {
    if (!instance) return;
    ObjectPoolHolder* holder = ObjectPoolHolder::Get();
    auto it = holder->owner.find(instance);
    if (it == holder->owner.end() || it->second.instance.Get() != instance) {
        Log::Warning("'" + instance->Name() + "' did not come from a pool; destroying it instead");
        GameObject::Destroy(instance);
        return;
    }
    auto& pool = holder->pools[it->second.source];
    auto spawned = std::find_if(pool.spawned.begin(), pool.spawned.end(),
                                [instance](const Ref<GameObject>& r) { return r.Get() == instance; });
    if (spawned == pool.spawned.end()) return;  // already back in the pool
    pool.spawned.erase(spawned);
    instance->SetActive(false);
    instance->transform()->SetParent(holder->transform(), false);
    pool.free.emplace_back(instance);
}

void ObjectPool::ReleaseAll() {
    ObjectPoolHolder* holder = ObjectPoolHolder::Get();
    std::vector<GameObject*> all;
    for (auto& [key, pool] : holder->pools) {
        for (auto& r : pool.spawned) {
            if (r) all.push_back(r.Get());
        }
    }
    for (GameObject* go : all) Release(go);
}

bool ObjectPool::RewindToPrepared() {
    ReleaseAll();
    ObjectPoolHolder* holder = ObjectPoolHolder::Get();
    bool whole = true;
    auto forget = [holder](GameObject* instance) {
        holder->owner.erase(instance);
        GameObject::Destroy(instance);
    };
    for (auto& [key, pool] : holder->pools) {
        Prune(pool.free);
        for (const Ref<GameObject>& instance : pool.free) {
            const bool prepared = std::any_of(pool.made.begin(), pool.made.end(),
                                              [&](const Ref<GameObject>& m) { return m == instance; });
            if (!prepared) forget(instance.Get());
        }
        // A used instance keeps what its use left on it (a body's velocity, a
        // behaviour's counters): a fresh copy takes its place in the order.
        for (Ref<GameObject>& instance : pool.made) {
            if (!instance || instance->IsDestroyRequested()) {
                whole = false;
                continue;
            }
            const auto owned = holder->owner.find(instance.Get());
            if (owned != holder->owner.end() && !owned->second.used) continue;
            forget(instance.Get());
            GameObject* copy = holder->Make(pool);
            if (!copy) {
                whole = false;
                continue;
            }
            instance = Ref<GameObject>(copy);
        }
        Prune(pool.made);
        // Prepare pushes in the order it makes them, and Spawn takes from the back.
        pool.free = pool.made;
    }
    return whole;
}

int ObjectPool::FreeCount(const std::shared_ptr<Template>& source) {
    auto& pool = ObjectPoolHolder::Get()->PoolFor(source);
    Prune(pool.free);
    return static_cast<int>(pool.free.size());
}

int ObjectPool::SpawnedCount(const std::shared_ptr<Template>& source) {
    auto& pool = ObjectPoolHolder::Get()->PoolFor(source);
    Prune(pool.spawned);
    return static_cast<int>(pool.spawned.size());
}

}  // namespace engine
