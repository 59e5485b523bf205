#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Marks a fan: its push is the AreaEffector2D and trigger area placed with it.
class Fan : public engine::Behaviour {
public:
    Fan() : engine::Behaviour(false) {}
};

// Marks spikes: their layer is among the balloons' popping layers.
class Spikes : public engine::Behaviour {
public:
    Spikes() : engine::Behaviour(false) {}
};

}  // namespace Kestrune
