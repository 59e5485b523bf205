#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a physics layer, a transform,
// components and children. Its scene (for a root) or its parent owns it.
class GameObject final : public Object {
public:
    // A new active object in the active scene, or under `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Marks the object to be taken down at the end of the frame (children too).
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves a root object out of the scene that the next scene load replaces.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const;
    GameObject* parent() const { return _parent; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    bool IsDestroyRequested() const { return _destroyRequested; }

    // --- children -----------------------------------------------------------
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* Child(int index) const { return _children[index].get(); }
    // A descendant by path of names, "Arm/Hand"; null when missing.
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first) with this name.
    GameObject* FindDescendant(std::string_view name, bool includeInactive = true) const;

    // --- components ---------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds a component whose fields `configure` sets before its Awake runs,
    // as a template's data would.
    template <typename T, typename Configure>
    T* AddConfiguredComponent(Configure&& configure) {
        auto component = std::make_unique<T>();
        configure(*component);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds an already built component (the loader does this); runs its Awake if active.
    Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_parent) {
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // --- for loaders: build a tree off-scene, then place it ------------------
    // An object that belongs to nothing yet; no lifecycle hook runs for it.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Adds a detached child without running any lifecycle hook.
    void AddChild(std::unique_ptr<GameObject> child);
    // Puts a detached tree under `parent` (or at the root of `scene`, by
    // default the active one) and runs Awake and OnEnable where it is active.
    static GameObject* Place(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene = nullptr);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class World;

    explicit GameObject(std::string name);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        }
        for (const auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    // Lifecycle walks (see Component for the order).
    void Activate();    // Awake where due, then OnEnable, then the children
    void Deactivate();  // OnDisable here, then in the children
    void DeliverDestroy();
    // OnDisable and OnDestroy through the tree, then release it.
    void TakeDown();
    void RegisterBehaviours();
    void RemoveComponent(Component* component);

    std::unique_ptr<GameObject> DetachFromOwner();
    void AdoptChild(std::unique_ptr<GameObject> child);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots only
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyRequested = false;
};

}  // namespace engine
