/*
 * Holds a scene's root objects and is their sole owner; Roots hands out plain pointers, while
 * AddRoot and RemoveRoot move ownership in and out.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    DestroyAllImmediate();
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

// The loop relies on TakeDown removing the object from _roots; otherwise it would not end.
void Scene::DestroyAllImmediate() {
    // Newest first, so objects made by others go before their makers.
    while (!_roots.empty()) _roots.back()->TakeDown();
}

void Scene::AddRoot(std::unique_ptr<GameObject> root) {
    root->_parent = nullptr;
    root->_scene = this;
    _roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* root) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it) {
        if (it->get() == root) {
            // Ownership is moved out first, since erasing the slot would otherwise destroy the
            // object.
            std::unique_ptr<GameObject> owned = std::move(*it);
            _roots.erase(it);
            owned->_scene = nullptr;
            return owned;
        }
    }
    return nullptr;
}

}  // namespace engine
