#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace engine {

// One call the physics system made into Box2D, as a benchmark replays it on a
// bare b2World: a query with what the engine filtered it by, or a move.
struct PhysicsCall {
    enum Kind : uint8_t {
        RAY_CAST,       // b2World::RayCast from `a` to `b`
        QUERY_POINT,    // broad-phase query around `a`, then a point test per fixture
        QUERY_CIRCLE,   // broad-phase query of the circle at `a`, radius `value`, then an overlap test
        SET_TRANSFORM,  // body->SetTransform(a, value radians)
        SET_VELOCITY,   // body->SetLinearVelocity(a), SetAngularVelocity(value rad/s), SetAwake(true)
        WORLD_STEP,     // b2World::Step(value seconds, iterations...)
    };
    Kind kind = RAY_CAST;
    b2Body* body = nullptr;
    b2Vec2 a{0, 0};
    b2Vec2 b{0, 0};
    float value = 0.0f;
    uint32_t layerMask = 0xffffffffu;  // layers the query accepts
    bool triggers = false;             // the query accepts trigger colliders
    int capacity = 0;                  // results the caller asked for (ray casts)
    int velocityIterations = 0;
    int positionIterations = 0;
};

// Switched on with PhysicsSystem::SetCallLog; while none is set, recording
// costs one pointer test per call.
struct PhysicsCallLog {
    std::vector<PhysicsCall> calls;
};

}  // namespace engine
