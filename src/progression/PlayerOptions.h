#pragma once

#include "engine/core/Signal.h"

namespace Kestrune {

// The player's comfort choices: left-handed controls, reduced motion and the
// colour-blind-safe walls. They live in the engine's preference store, not in
// the save files, whose keys are fixed; every change is written at once and
// announced, so a screen that is already up follows it.
class PlayerOptions {
public:
    static constexpr const char* LEFT_HANDED_KEY = "Options:LeftHanded";
    static constexpr const char* REDUCED_MOTION_KEY = "Options:ReducedMotion";
    static constexpr const char* COLOUR_BLIND_WALLS_KEY = "Options:ColourBlindWalls";
    // Wipes open this much faster with reduced motion.
    static constexpr float REDUCED_MOTION_WIPE_SCALE = 0.4f;

    static bool LeftHanded();
    static bool ReducedMotion();
    static bool ColourBlindWalls();
    static void SetLeftHanded(bool value);
    static void SetReducedMotion(bool value);
    static void SetColourBlindWalls(bool value);

    // Scale for the length of screen wipes: 1, or shorter with reduced motion.
    static float WipeTimeScale() { return ReducedMotion() ? REDUCED_MOTION_WIPE_SCALE : 1.0f; }

    // Emitted after any option changed.
    static engine::Signal<>& Changed();
};

}  // namespace Kestrune
