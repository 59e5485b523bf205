#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"

// Where a singleton data asset lives. A class T declares
//   static constexpr SingletonDataAssetPath singletonDataAssetPathAttribute{"Localization"};
// to be loaded from that resource path; `resourcesPath` is the project folder
// the editor saves it under and plays no part at run time.
struct SingletonDataAssetPath {
    const char* path;
    const char* resourcesPath = "";
};

// A data asset that exists once and is loaded on first use. T derives from it.
template <typename T>
class SingletonDataAsset : public engine::Asset {
public:
    static constexpr const char* singletonDataAssetPath = "ScriptableSingletonData/";

    // Null while no asset could be found; the next call tries again.
    static T* instance() {
        if (!_instance && _failedIn != engine::ResourceStore::Current()) LoadAsset();
        return _instance.get();
    }

    static std::string path() {
        if constexpr (requires { T::singletonDataAssetPathAttribute; }) {
            return T::singletonDataAssetPathAttribute.path;
        } else {
            return std::string(singletonDataAssetPath) + engine::FullTypeNameOf(typeid(T));
        }
    }

    // The project file the editor stores the asset in; unused at run time.
    static std::string savePath() {
        std::string folder = "resources";
        if constexpr (requires { T::singletonDataAssetPathAttribute; }) {
            if (*T::singletonDataAssetPathAttribute.resourcesPath)
                folder = T::singletonDataAssetPathAttribute.resourcesPath;
        }
        return folder + "/" + path() + ".json";
    }

    static void LoadAsset() {
        engine::ResourceStore* store = engine::ResourceStore::Current();
        std::string error;
        std::shared_ptr<engine::Asset> loaded = store ? store->Load(path(), typeid(T), &error) : nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(loaded);
        if (!typed) {
            if (store && !error.empty() && error.rfind("Resource not found", 0) != 0) {
                // There but broken: the game cannot go on without it, and asking again says the same.
                _failedIn = store;
                store->FailRequired(error);
                return;
            }
            engine::Log::Error("No asset found at path " + path() + ", please create asset in editor");
            return;
        }
        _instance = typed;
        _instance->OnLoaded();
    }

    static void Create() { LoadAsset(); }
    static void CreateAsset() {}  // an editor step; nothing to do in the game

    // Forgets the held asset, so the next use loads it again (a new resource store, a test).
    static void ResetInstance() {
        _instance.reset();
        _failedIn = nullptr;
    }

    virtual void OnLoaded() = 0;

protected:
    static inline std::shared_ptr<T> _instance;
    // The store whose copy of the asset is broken: not tried again while it lasts.
    static inline engine::ResourceStore* _failedIn = nullptr;
};
