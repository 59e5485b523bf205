#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody2D;

// A kinematic platform that travels along waypoints, or at a constant
// velocity when it has fewer than two. The physics system plans each step's
// displacement one step ahead, so during FixedUpdate a rider reads exactly the
// displacement the platform is about to make (StepDisplacement) and adds it to
// its own move.
class MovingPlatform : public Behaviour {
public:
    enum Mode { PING_PONG = 0, LOOP = 1, ONCE = 2 };

    std::vector<Vec2> waypoints;  // offsets from the start position, world units
    float speed = 1.0f;           // world units per second along the waypoints
    Mode mode = PING_PONG;        // what happens after the last waypoint
    float waitTime = 0.0f;        // seconds to rest at each waypoint
    Vec2 velocity{};              // world units per second, used with fewer than two waypoints
    bool moving = true;           // travels from the start

    MovingPlatform() : Behaviour(false) {}

    // Displacement of the coming physics step (world units); zero when resting.
    Vec2 StepDisplacement() const { return _planned; }
    // The same as a velocity, world units per second.
    Vec2 CurrentVelocity() const;
    bool FinishedMoving() const { return _finished; }
    int TargetWaypoint() const { return _next; }

    void StartMoving();
    void StopMoving();
    // Back to the first waypoint, travelling again from the start.
    void ResetPlatform();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    void IssueMove();             // before the step: the planned move
    void PlanNextStep(float dt);  // after the step

    Ref<Rigidbody2D> _body;
    Vec2 _start{};
    Vec2 _planned{};
    float _plannedDt = 0.02f;
    int _next = 1;
    int _dir = 1;
    float _waitLeft = 0.0f;
    bool _finished = false;
    size_t _systemIndex = static_cast<size_t>(-1);
};

}  // namespace engine
