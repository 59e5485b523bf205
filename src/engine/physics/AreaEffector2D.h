#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// Pushes the bodies inside its object's trigger collider: every fixed step,
// each body with a collider of `colliderMask` inside the area gets
// `forceMagnitude` newtons along `forceAngle` (degrees from the object's +x,
// turning with it), once however many of its colliders are inside, and its
// velocity is damped by `drag` per second.
class AreaEffector2D : public Behaviour {
public:
    LayerMask colliderMask = LayerMask::Everything();
    float forceAngle = 90.0f;      // degrees, in the object's own space
    float forceMagnitude = 10.0f;  // newtons
    float drag = 0.0f;             // per second

    // The direction the push takes now (unit, world space).
    Vec2 ForceDirection() const;
    // Bodies pushed at the next step.
    int BodiesInside() const;

    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnDisable() override;

private:
    std::vector<Ref<Collider2D>> _inside;
    std::vector<Rigidbody2D*> _pushed;  // reused each step
    void CollectBodies();
};

}  // namespace engine
