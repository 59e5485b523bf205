#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// The named vibration hooks. They are called where a phone would buzz; this
// build does not vibrate, so each one is a place to connect the device later.
class VibrationManager : public engine::Behaviour {
public:
    VibrationManager() : engine::Behaviour(false) {}

    virtual void SelectionButton() {}
    virtual void SuccessButton() {}
    virtual void WarningButton() {}
    virtual void FailureButton() {}
    virtual void RigidButton() {}
    virtual void SoftButton() {}
    virtual void LightButton() {}
    virtual void MediumButton() {}
    virtual void HeavyButton() {}

    // Called every time a bullet is fired.
    static void ShootBullet() {}

    static VibrationManager* Instance() { return _instance.Get(); }
    // The first one stays for the whole run; any later copy removes itself.
    void Awake() override;

private:
    static inline engine::Ref<VibrationManager> _instance;
};

}  // namespace Kestrune
