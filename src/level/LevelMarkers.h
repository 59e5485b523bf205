#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Behaviours without fields or logic that only mark objects in level templates.

// Marks a level's decorative cables; no behaviour.
class BackgroundCables : public engine::Behaviour {
public:
    BackgroundCables() : engine::Behaviour(false) {}
};

// Marks objects that only level designers look at; no behaviour.
class LevelDesigner : public engine::Behaviour {
public:
    LevelDesigner() : engine::Behaviour(false) {}
};

}  // namespace Kestrune
