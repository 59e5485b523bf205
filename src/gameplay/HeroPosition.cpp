#include "gameplay/HeroPosition.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/IHeroSetup.h"

namespace Kestrune {

namespace {
[[maybe_unused]] const bool heroWeaponNames = [] {
    engine::TypeRegistry::Get().AddEnum(
        typeid(HeroWeapon), {{"STANDARD_RIFLE", 0}, {"GRENADE_LAUNCHER", 1}, {"RIFLE_TRIPLE_GRENADES", 2}});
    return true;
}();
}  // namespace

void HeroPosition::SetHeroData(IHeroSetup* hero) {
    if (!hero) return;
    // The weapon first: its aim sprite is built anew at the template's own scale.
    hero->SetNewHeroWeapon(m_weapon);
    hero->SetStartingScale(FacingScale());

    auto* path = gameObject()->GetComponent<BetweenShotMovement>();
    if (!path || path->localNodes.size() <= 1) return;
    auto* heroComponent = dynamic_cast<engine::Component*>(hero);
    if (!heroComponent) {
        engine::Log::Error("Hero marker '" + gameObject()->Name() +
                           "': the hero is not a component, so it cannot walk");
        return;
    }
    // The hero's own copy, so the marker can go; the kinematic flag keeps its default.
    auto* movement = heroComponent->gameObject()->AddConfiguredComponent<BetweenShotMovement>(
        [path](BetweenShotMovement& m) {
            m.localNodes = path->localNodes;
            m.platformType = path->platformType;
            m.speed = path->speed;
            m.startMovingOnlyWhenVisible = path->startMovingOnlyWhenVisible;
            m.isMovingAtStart = path->isMovingAtStart;
            m.waitTimes = path->waitTimes;
        });
    hero->SetMovement(movement);
}

void HeroPosition::Update() {
    // Only on a change: every transform change makes physics and rendering look again.
    if (transform()->localScale() != FacingScale()) transform()->SetLocalScale(FacingScale());
}

KESTRUNE_REGISTER_TYPE(HeroPosition, engine::Behaviour) {
    type.Field("m_flipHero", &HeroPosition::m_flipHero).Field("m_weapon", &HeroPosition::m_weapon);
}

}  // namespace Kestrune
