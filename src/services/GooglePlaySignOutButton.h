#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Kestrune {

// The settings' sign-out button, shown only while signed in. The settings
// call UpdateButton whenever they open.
class GooglePlaySignOutButton : public engine::Behaviour {
public:
    GooglePlaySignOutButton() : engine::Behaviour(false) {}

    engine::Ref<engine::GameObject> button;

    void UpdateButton();
    void SignOut();

    void OnEnable() override { UpdateButton(); }
};

}  // namespace Kestrune
