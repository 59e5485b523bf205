#pragma once

#include "engine/core/Math.h"

namespace Kestrune {

// A target of the special weapons that is not a zombie (a balloon): it sits in
// the zombie set so the level waits for it, and the sniper and the airstrike
// pop it instead of shooting it.
class ISniperTarget {
public:
    virtual ~ISniperTarget() = default;
    virtual void SniperPop(engine::Vec2 position, engine::Vec2 direction) = 0;
};

}  // namespace Kestrune
