#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Same bits, which == is not: 0 and -0 differ, a NaN equals itself. What a
// cache of a function of floats must compare its inputs with.
inline bool BitIdentical(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool BitIdentical(Vec2 a, Vec2 b) {
    return BitIdentical(a.x, b.x) && BitIdentical(a.y, b.y);
}

}  // namespace engine
