#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {

// A scene load in progress. It completes over the frames that follow the request.
struct AsyncOperation {
    float progress = 0.0f;  // 0..1
    bool isDone = false;
    bool succeeded = false;
    bool allowSceneActivation = true;  // false holds the load at 0.9 until set
    Signal<> completed;
};

// Loads scenes by name. The new scene replaces the active one; objects moved to
// the persistent scene (DontDestroyOnLoad) survive. Loads happen at frame
// boundaries, never in the middle of an update.
class SceneManager {
public:
    // Reads a scene by name; returns the step that builds its objects into the
    // (then active, empty) scene, or an empty function when the scene is missing.
    using Preparer = std::function<std::function<bool()>(const std::string& name)>;

    SceneManager();
    ~SceneManager();

    void SetPreparer(Preparer preparer) { _preparer = std::move(preparer); }

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    std::vector<Scene*> LoadedScenes();

    // Replaces the active scene at the start of the next frame.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name);
    // Reads the scene in the next frame and activates it in the one after.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene now (start-up, tools and tests).
    bool LoadSceneNow(const std::string& name);

    // Called by the world at the start of every frame.
    void ProcessLoads();
    bool HasPendingLoads() const { return !_pending.empty(); }

    void DestroyAll();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::function<bool()> build;
        bool prepared = false;
        bool async = false;
    };

    bool Activate(const std::string& name, const std::function<bool()>& build);
    static void Finish(AsyncOperation& op, bool ok);

    Preparer _preparer;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<Pending> _pending;
};

}  // namespace engine
