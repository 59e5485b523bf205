#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Splits a simple polygon (either winding) into convex pieces of at most
// `maxCorners` corners each, counter-clockwise. A convex input small enough
// comes back as one piece. False when the outline has fewer than 3 corners,
// no area, or crosses itself so that no ear can be cut.
bool DecomposeConvex(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                     int maxCorners = 8);

}  // namespace engine
