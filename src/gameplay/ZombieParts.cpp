// The zombie's hit areas, skin switch and walk-cycle helper, and their registration.
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "gameplay/BetweenShotMovement.h"
#include "gameplay/ZombieBody.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieHead.h"
#include "gameplay/ZombieSpriteSwitch.h"
#include "gameplay/ZombieWalkAnimHelper.h"

namespace Kestrune {

int ZombieHead::BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2) {
    if (zombie)
        zombie->Headshot(collideObject, hitPoint, direction, damage, bulletSpeed, ZombieEffectType::Splat);
    return 1;
}

engine::GameObject* ZombieHead::GetCollisionBaseObject() {
    return zombie ? zombie->gameObject() : gameObject();
}

int ZombieBody::BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2) {
    if (zombie)
        zombie->BodyShot(collideObject, hitPoint, direction, damage, bulletSpeed, ZombieEffectType::Splat);
    return 1;
}

engine::GameObject* ZombieBody::GetCollisionBaseObject() {
    return zombie ? zombie->gameObject() : gameObject();
}

void ZombieSpriteSwitch::Relabel(const std::vector<engine::Ref<engine::SpriteResolver>>& resolvers,
                                 const std::string& name) {
    for (const auto& resolver : resolvers) {
        if (resolver && !resolver->GetCategory().empty())
            resolver->SetCategoryAndLabel(resolver->GetCategory(), name);
    }
}

void ZombieSpriteSwitch::SetHeroSprites(const std::string& name) {
    _heroSkin = name;
    Relabel(spriteResolvers, name);
}

void ZombieSpriteSwitch::SetRagdollSprites(const std::string& name) {
    _ragdollSkin = name;
    Relabel(ragdollResolvers, name);
}

void ZombieWalkAnimHelper::Start() {
    engine::GameObject* parent = gameObject()->parent();
    if (!movement && parent) movement = parent->GetComponentInParent<BetweenShotMovement>();
}

void ZombieWalkAnimHelper::PauseMovement() {
    if (movement) movement->PauseMovement(true);
}

void ZombieWalkAnimHelper::ResumeMovement() {
    if (movement) movement->PauseMovement(false);
}

KESTRUNE_REGISTER_TYPE(ZombieHead, engine::Behaviour) {
    type.Field("zombie", &ZombieHead::zombie);
}
KESTRUNE_REGISTER_TYPE(ZombieBody, engine::Behaviour) {
    type.Field("zombie", &ZombieBody::zombie);
}
KESTRUNE_REGISTER_TYPE(ZombieWalkAnimHelper, engine::Behaviour) {
    type.Field("movement", &ZombieWalkAnimHelper::movement)
        .Method("PauseMovement", &ZombieWalkAnimHelper::PauseMovement)
        .Method("ResumeMovement", &ZombieWalkAnimHelper::ResumeMovement);
}
KESTRUNE_REGISTER_TYPE(ZombieSpriteSwitch, engine::Behaviour) {
    type.Field("spriteResolvers", &ZombieSpriteSwitch::spriteResolvers)
        .Field("ragdollResolvers", &ZombieSpriteSwitch::ragdollResolvers)
        .Method("SetHeroSprites", &ZombieSpriteSwitch::SetHeroSprites)
        .Method("SetRagdollSprites", &ZombieSpriteSwitch::SetRagdollSprites);
}

}  // namespace Kestrune
