#pragma once

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// Between the engine's vectors and Box2D's, and from a fixture to its collider.
namespace box2d {
inline b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}
inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
}  // namespace box2d

}  // namespace engine
