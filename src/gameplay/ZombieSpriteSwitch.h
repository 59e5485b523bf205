#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Puts one skin of the zombie sprite library on the living figure or the
// ragdoll: every resolver keeps its category (the body part) and takes the
// skin's name as its label.
class ZombieSpriteSwitch : public engine::Behaviour {
public:
    ZombieSpriteSwitch() : engine::Behaviour(false) {}

    void SetHeroSprites(const std::string& name);
    void SetRagdollSprites(const std::string& name);

    // The skin each figure shows; empty until one is set.
    const std::string& HeroSkin() const { return _heroSkin; }
    const std::string& RagdollSkin() const { return _ragdollSkin; }

private:
    std::string _heroSkin;
    std::string _ragdollSkin;
};

}  // namespace Kestrune
