/*
 * Swaps the active scene by name beside a persistent one that loads leave alone. A load has two
 * halves: the preparer returns a build function, then Activate clears the old scene and runs it.
 * Queued requests advance through ProcessLoads, front one first, while LoadSceneNow does both
 * halves at once.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Untitled")),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    DestroyAll();
}

void SceneManager::DestroyAll() {
    if (_active) _active->DestroyAllImmediate();
    if (_persistent) _persistent->DestroyAllImmediate();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    return {_active.get(), _persistent.get()};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({name, op, {}, false, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({name, op, {}, false, true});
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    std::function<bool()> build = _preparer ? _preparer(name) : nullptr;
    if (!build) {
        Log::Error("Scene '" + name + "' could not be loaded");
        return false;
    }
    return Activate(name, build);
}

void SceneManager::Finish(AsyncOperation& op, bool ok) {
    op.progress = 1.0f;
    op.isDone = true;
    op.succeeded = ok;
    // Emitted last, so listeners see the final result.
    op.completed.Emit();
}

void SceneManager::ProcessLoads() {
    if (_pending.empty()) return;
    Pending& p = _pending.front();
    if (!p.prepared) {
        p.prepared = true;
        p.build = _preparer ? _preparer(p.name) : nullptr;
        if (!p.build) {
            Log::Error("Scene '" + p.name + "' could not be loaded");
            // Keeps the operation alive, as the erase destroys the entry p refers to.
            auto op = p.op;
            _pending.erase(_pending.begin());
            Finish(*op, false);
            return;
        }
        p.op->progress = 0.9f;
        if (p.async) return;  // activation in a later frame
    }
    // A held load stays at the front, so those queued behind it wait too.
    if (!p.op->allowSceneActivation) return;
    // Taken out of the queue before building, so a load requested by the new scene cannot move
    // this entry.
    Pending done = std::move(p);
    _pending.erase(_pending.begin());
    bool ok = Activate(done.name, done.build);
    Finish(*done.op, ok);
}

bool SceneManager::Activate(const std::string& name, const std::function<bool()>& build) {
    // The old scene goes first, so singletons of the new one find no stale copy.
    std::unique_ptr<Scene> old = std::move(_active);
    // In place before the teardown, so ActiveScene stays valid while old objects go. A failed
    // build therefore leaves this new scene active, not the old one.
    _active = std::make_unique<Scene>(name);
    old->DestroyAllImmediate();
    old.reset();
    if (!build()) {
        Log::Error("Scene '" + name + "' failed to build");
        return false;
    }
    return true;
}

}  // namespace engine
