#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// The quit confirmation's "Quit": ends the application.
class UI_Quit_Popup : public engine::Behaviour {
public:
    UI_Quit_Popup() : engine::Behaviour(false) {}

    void QuitApp();
};

}  // namespace Kestrune
