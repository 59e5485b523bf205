/*
 * Turns an object into its slash-separated path by walking up its parents, and a path back into an
 * object by matching its first name against the scene roots.
 */
#include "script/ObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Kestrune::ObjectPath {

std::string Of(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* g = object.parent(); g; g = g->parent()) path = g->Name() + "/" + path;
    return path;
}

engine::GameObject* Find(std::string_view path) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (engine::Scene* scene : world->scenes().LoadedScenes()) {
        for (engine::GameObject* root : scene->Roots()) {
            if (root->Name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            // Roots may share a name: when this one lacks the rest of the path, the search goes on
            // with the next.
            if (engine::GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

}  // namespace Kestrune::ObjectPath
