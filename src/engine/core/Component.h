#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. The game object owns it; everyone else
// holds a Ref.
//
// Lifecycle hooks, in the order the engine calls them (each at most as noted):
//   Awake       once per life, when the object is first active in the hierarchy
//               (at creation for an active object; at first activation for one
//               created inactive, as pooled instances are). Fields from the
//               template are set and references inside it resolved before it.
//   OnEnable    every time the component becomes live: enabled and its object
//               active in the hierarchy. Follows Awake directly at creation.
//   OnDisable   every time it stops being live, including just before OnDestroy.
//   OnDestroy   once, when the object or the component is taken down at the end
//               of the frame in which Destroy was called (only if Awake ran).
// Behaviour adds Start, FixedUpdate, Update and LateUpdate.
//
// Constructors only set defaults: loaders build components off-scene to check
// a template, so anything that touches the world (bodies, sounds, textures)
// belongs in Awake or OnEnable.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    // Enabled flag; plain components (a transform) are always enabled.
    virtual bool IsEnabled() const { return true; }
    // Enabled and attached to an object that is active in the hierarchy,
    // with OnEnable delivered.
    bool IsLive() const { return _live; }
    bool HasAwoken() const { return _awoken; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    // Brings OnEnable/OnDisable in line with IsEnabled() and the hierarchy.
    void RefreshLive();
    virtual void BecameLive() {}
    virtual void StoppedBeingLive() {}

    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _live = false;
    bool _destroyed = false;  // OnDestroy delivered
};

}  // namespace engine
