/*
 * Builds, places, switches on and off, and tears down the tree of game objects. A parent, or the
 * scene for a root, holds each placed object in a unique_ptr, so changing owner means detaching
 * and then adopting. A tree can be put together off-scene without waking anything; Place then
 * gives it an owner, registers its behaviours and activates it. Destroy only marks and queues,
 * while TakeDown delivers the last hooks and releases the memory. Adopting or releasing a child,
 * and attaching or removing a component, raise one shared version number.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/HierarchyVersion.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// One counter serves all trees, so a change in any of them outdates whatever was remembered
// against the old number.
uint64_t g_hierarchyVersion = 0;
}  // namespace

uint64_t HierarchyVersion() {
    return g_hierarchyVersion;
}

void NoteHierarchyChanged() {
    ++g_hierarchyVersion;
}

// The transform goes in by hand, first in the list and already marked awoken, so Activate never
// calls Awake on it and only refreshes its live state.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    t->_awoken = true;
    _components.push_back(std::move(t));
}

// Popping one at a time fixes the order, which the vector's own destructor does not promise; the
// transform, added first, goes last.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

// Needs no activation pass, unlike Place: the new object holds only its transform, and components
// added later wake through AttachComponent.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        World::Current()->scenes().ActiveScene().AddRoot(std::move(owned));
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::Place(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    GameObject* raw = object.get();
    if (parent) {
        parent->AdoptChild(std::move(object));
    } else {
        (scene ? *scene : World::Current()->scenes().ActiveScene()).AddRoot(std::move(object));
    }
    // Both steps need the owner set first, because the parent chain decides what is active. The
    // walk ignores active flags, so behaviours on inactive objects are registered too, and all of
    // them before the first Awake from this activation.
    raw->RegisterBehaviours();
    if (raw->activeInHierarchy()) raw->Activate();
    return raw;
}

void GameObject::RegisterBehaviours() {
    World* world = World::Current();
    for (const auto& c : _components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) world->RegisterBehaviour(b);
    }
    for (const auto& child : _children) child->RegisterBehaviours();
}

void GameObject::AddChild(std::unique_ptr<GameObject> child) {
    AdoptChild(std::move(child));
}

void GameObject::Destroy(GameObject* object) {
    // The flag makes a repeated call do nothing, so an object is not queued twice from here.
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    World::Current()->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || !component->gameObject()) return;
    // The object keeps a raw pointer to its transform and uses it unchecked, so the transform has
    // to live as long as the object does.
    if (component == component->gameObject()->transform()) {
        Log::Error("A transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    World::Current()->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene()) return;  // a detached tree has no scene to leave yet
    if (object->_parent) {
        // Only whole root objects can move between scenes.
        object->transform()->SetParent(nullptr, true);
    }
    Scene& persistent = World::Current()->scenes().PersistentScene();
    if (object->_scene == &persistent) return;
    std::unique_ptr<GameObject> owned = object->DetachFromOwner();
    persistent.AddRoot(std::move(owned));
}

// Only a root carries the scene pointer, so the walk climbs to the top first. A tree that no scene
// has taken in yet gives null.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_parent) g = g->_parent;
    return g->_scene;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->_parent) {
        if (!g->_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    if (!scene()) {
        _activeSelf = active;  // a tree being built off-scene runs no hooks
        return;
    }
    const bool was = activeInHierarchy();
    _activeSelf = active;
    const bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but the outcome does not: `was` and `now` are both
    // false, and no hook runs until the parent is switched on.
    if (was == now) return;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::Activate() {
    // Index loops throughout: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (!activeInHierarchy()) return;  // a hook turned us off again
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (!c->_awoken) {
            // Set before the call, so an Awake that leads back into Activate is not run a second
            // time.
            c->_awoken = true;
            c->Awake();
        }
        // Does nothing for a component that is already live, so walking the same object again
        // brings no second OnEnable.
        c->RefreshLive();
    }
    // Children come after all components here, so a parent wakes before its children. When the
    // child at index 0 leaves, the decrement below wraps the unsigned index and the loop's
    // increment brings it back to 0.
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!activeInHierarchy()) return;
        GameObject* child = _children[i].get();
        if (child->_activeSelf) child->Activate();
        // The child's hooks moved it away (to another parent, or out of the
        // scene for good): the next sibling now sits at its index.
        if (i >= _children.size() || _children[i].get() != child) --i;
    }
}

// Callers clear the active flag first; RefreshLive reads it through the parent chain and would
// otherwise find nothing to switch off. Children whose own flag is off were already not live and
// are skipped.
void GameObject::Deactivate() {
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLive();
    for (size_t i = 0; i < _children.size(); ++i) {
        GameObject* child = _children[i].get();
        if (child->_activeSelf) child->Deactivate();
    }
}

void GameObject::DeliverDestroy() {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_awoken && !c->_destroyed) {
            // Set before RefreshLive, which tests it: a component that is still live then gets its
            // OnDisable ahead of OnDestroy. One that never awoke is only marked, without hooks.
            c->_destroyed = true;
            c->RefreshLive();
            c->OnDestroy();
        }
        c->_destroyed = true;
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->DeliverDestroy();
}

void GameObject::TakeDown() {
    _destroyRequested = true;
    // Switching the whole tree off first lets OnDisable reach the descendants before OnDestroy
    // starts on the components here.
    if (activeInHierarchy()) {
        _activeSelf = false;
        Deactivate();
    }
    DeliverDestroy();
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    // If an owner gave the object up, this deletes the object whose method is running, so no
    // member may be used after it.
    owned.reset();
}

// Hands ownership to the caller, who must keep the result or the object dies with it. Null means
// it had neither a parent nor a scene.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    if (_parent) {
        auto& siblings = _parent->_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                // Taken out of the slot before the erase, which would otherwise delete this object
                // in the middle of its own method.
                std::unique_ptr<GameObject> owned = std::move(*it);
                siblings.erase(it);
                _parent = nullptr;
                _transform->MarkStale();
                NoteHierarchyChanged();
                return owned;
            }
        }
    }
    if (_scene) return _scene->RemoveRoot(this);
    return nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->_parent = this;
    child->_transform->MarkStale();
    NoteHierarchyChanged();
    // A child finds its scene through its root, so a pointer left from its time as a root must not
    // stay behind.
    child->_scene = nullptr;
    _children.push_back(std::move(child));
}

// With `runLifecycle` false the component is stored, and registered if in a scene, but sleeps
// until a later Activate reaches it.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    NoteHierarchyChanged();
    // A tree still being built off-scene registers when it is placed.
    if (scene()) {
        if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Current()->RegisterBehaviour(b);
    }
    // Off-scene (a detached tree) nothing wakes until the tree is placed.
    if (runLifecycle && scene() && activeInHierarchy()) {
        raw->_awoken = true;
        raw->Awake();
        raw->RefreshLive();
    }
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    if (component->_awoken && !component->_destroyed) {
        component->_destroyed = true;
        component->RefreshLive();
        component->OnDestroy();
    }
    component->_destroyed = true;
    for (auto it = _components.begin(); it != _components.end(); ++it) {
        if (it->get() == component) {
            // Held in a local, so the component is deleted only on return, when the list no longer
            // contains it and the version has gone up.
            std::unique_ptr<Component> owned = std::move(*it);
            _components.erase(it);
            NoteHierarchyChanged();
            return;
        }
    }
}

// For "Arm/Hand", the first round finds child "Arm" and cuts four characters, and the second finds
// "Hand" and stops for lack of a slash. An empty path gives this object. The first child of a name
// wins with no going back, so a second "Arm" is not searched.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// Tests each child and then its whole subtree before the next sibling. Without `includeInactive`,
// a child whose own flag is off hides everything below it; the state of this object and its
// ancestors is not looked at.
GameObject* GameObject::FindDescendant(std::string_view name, bool includeInactive) const {
    for (const auto& child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (child->Name() == name) return child.get();
        if (GameObject* g = child->FindDescendant(name, includeInactive)) return g;
    }
    return nullptr;
}

}  // namespace engine
