#pragma once

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// A behaviour that exists once and is made on first use. T derives from
// Singleton<T>. A copy found in the scene is adopted; several copies are all
// destroyed and replaced by a fresh one that survives scene loads.
template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* held = instance.Get()) return held;

        std::vector<T*> found = engine::World::Current()->FindObjectsOfType<T>();
        if (found.size() == 1) {
            instance = engine::Ref<T>(found.front());
            found.front()->gameObject()->SetName(engine::TypeNameOf<T>());
            return found.front();
        }
        if (found.size() > 1) {
            engine::Log::Error(
                "Class " + engine::TypeNameOf<T>() +
                " exists multiple times in violation of singleton pattern. Destroying all copies");
            for (T* copy : found) engine::GameObject::Destroy(copy->gameObject());
        }
        engine::GameObject* go = engine::GameObject::Create(engine::TypeNameOf<T>());
        T* made = go->AddComponent<T>();
        instance = engine::Ref<T>(made);
        engine::GameObject::DontDestroyOnLoad(go);
        return made;
    }
    static void SetInstance(T* value) { instance = engine::Ref<T>(value); }

protected:
    Singleton() = default;
    explicit Singleton(bool wantsFrameCallbacks) : engine::Behaviour(wantsFrameCallbacks) {}

    static inline engine::Ref<T> instance;
};
