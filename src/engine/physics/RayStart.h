#pragma once

namespace engine {

// What a caller knows about where its ray starts.
enum class RayStart {
    // Colliders the origin lies in are looked for and reported first, at distance 0.
    ANYWHERE,
    // The caller has just found the origin inside no collider the ray's filter
    // accepts, and nothing has changed in the world since: the look is skipped.
    OUTSIDE,
};

}  // namespace engine
