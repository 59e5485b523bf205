#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one engine-wide source of uniform random numbers. Seeding it makes a
// headless run reproducible step for step.
class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static std::mt19937& Engine();
};

}  // namespace engine
