#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class FlameEffect;

// The flames of a lit barrel: they catch one after another, a moment apart.
class BarrelFlames : public engine::Behaviour {
public:
    static constexpr float MAX_FLAME_GAP = 0.2f;  // seconds; each gap is drawn from 0 up to this

    std::vector<engine::Ref<FlameEffect>> flameEffects;  // in the order they catch

    BarrelFlames() : Behaviour(false) {}

    void Play();
    // The flame sequence; the barrel runs it on this object.
    engine::Routine PlayFlames();
};

}  // namespace Kestrune
