#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The root objects of one loaded scene. The scene owns them; loading another
// scene replaces it, apart from the persistent scene that keeps objects
// across loads.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();

    const std::string& name() const { return _name; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    GameObject* Root(int index) const { return _roots[index].get(); }
    std::vector<GameObject*> Roots() const;

    // Takes every object down at once (OnDisable, OnDestroy), as an unload does.
    void DestroyAllImmediate();

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;
    friend class Transform;

    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* root);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
