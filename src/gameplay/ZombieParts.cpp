// The zombie's hit areas, skin switch and skin asset, and their registration.
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "gameplay/ZombieBody.h"
#include "gameplay/ZombieController.h"
#include "gameplay/ZombieHead.h"
#include "gameplay/ZombieSpriteSwitch.h"
#include "gameplay/ZombieType.h"

namespace Kestrune {

// A hit on the head goes to the controller as a headshot with the Splat look. The bullet's
// `normal` is not passed on. Without a zombie nothing is damaged.
int ZombieHead::BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2) {
    if (zombie)
        zombie->Headshot(collideObject, hitPoint, direction, damage, bulletSpeed, ZombieEffectType::Splat);
    // The answer is 1 whether or not a zombie took the damage, unlike the balloon's 0.
    return 1;
}

// Head and body areas linked to one zombie both answer with that zombie's object, so hits on
// either can be matched to it. An unlinked area answers with itself.
engine::GameObject* ZombieHead::GetCollisionBaseObject() {
    return zombie ? zombie->gameObject() : gameObject();
}

// Differs from the head only in calling BodyShot.
int ZombieBody::BulletEnter(engine::GameObject* collideObject, engine::Vec2 hitPoint, engine::Vec2 direction,
                            int damage, float bulletSpeed, engine::Vec2) {
    if (zombie)
        zombie->BodyShot(collideObject, hitPoint, direction, damage, bulletSpeed, ZombieEffectType::Splat);
    return 1;
}

engine::GameObject* ZombieBody::GetCollisionBaseObject() {
    return zombie ? zombie->gameObject() : gameObject();
}

// Keeps the living figure's label apart from the ragdoll's, so setting one leaves the other
// unchanged.
void ZombieSpriteSwitch::SetHeroSprites(const std::string& name) {
    _heroSkin = name;
}
void ZombieSpriteSwitch::SetRagdollSprites(const std::string& name) {
    _ragdollSkin = name;
}

KESTRUNE_REGISTER_TYPE(ZombieHead, engine::Behaviour) {
    type.Field("zombie", &ZombieHead::zombie);
}
KESTRUNE_REGISTER_TYPE(ZombieBody, engine::Behaviour) {
    type.Field("zombie", &ZombieBody::zombie);
}
KESTRUNE_REGISTER_TYPE(ZombieSpriteSwitch, engine::Behaviour) {
    type.Method("SetHeroSprites", &ZombieSpriteSwitch::SetHeroSprites)
        .Method("SetRagdollSprites", &ZombieSpriteSwitch::SetRagdollSprites);
}
KESTRUNE_REGISTER_TYPE(ZombieType, engine::Asset) {
    type.Field("libraryKey", &ZombieType::libraryKey);
}

}  // namespace Kestrune
