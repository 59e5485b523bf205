#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Marks an object that belongs on some platforms only: created on this one,
// it removes its object unless marked for Android and for the
// achievements-and-leaderboards service.
class PlaformSpecificUI : public engine::Behaviour {
public:
    PlaformSpecificUI() : engine::Behaviour(false) {}

    bool iOS = true;  // the other mobile platform; not consulted here
    bool android = true;
    bool useWithGooglePlay = true;

    void Awake() override;
};

}  // namespace Kestrune
