#pragma once

#include "engine/core/Math.h"

namespace Kestrune {

// A one-shot effect placed where something was hit (a comic word): the
// component on an effect's root that starts it.
class IHitEffect {
public:
    virtual ~IHitEffect() = default;
    // `direction` is the hit's travel direction (unit).
    virtual void EffectStart(engine::Vec2 pos, engine::Vec2 direction) = 0;
};

}  // namespace Kestrune
