#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteResolver.h"

namespace Kestrune {

// Puts one skin of the zombie sprite library on the living figure or the
// ragdoll: every resolver keeps its category (the body part) and takes the
// skin's name as its label.
class ZombieSpriteSwitch : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SpriteResolver>> spriteResolvers;
    std::vector<engine::Ref<engine::SpriteResolver>> ragdollResolvers;

    ZombieSpriteSwitch() : engine::Behaviour(false) {}

    void SetHeroSprites(const std::string& name);
    void SetRagdollSprites(const std::string& name);

    // The skin each figure shows; empty until one is set.
    const std::string& HeroSkin() const { return _heroSkin; }
    const std::string& RagdollSkin() const { return _ragdollSkin; }

private:
    static void Relabel(const std::vector<engine::Ref<engine::SpriteResolver>>& resolvers,
                        const std::string& name);

    std::string _heroSkin;
    std::string _ragdollSkin;
};

}  // namespace Kestrune
