/*
 * Shows the flame's sprite and starts its animation. Either part may be unset and is then skipped,
 * so a flame without an animator still appears, as a still picture.
 */
#include "level/FlameEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void FlameEffect::Play() {
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (animator && !animationName.empty()) animator->Play(animationName);
}

KESTRUNE_REGISTER_TYPE(FlameEffect, engine::Behaviour) {
    type.Field("animator", &FlameEffect::animator)
        .Field("animationName", &FlameEffect::animationName)
        .Field("spriteRenderer", &FlameEffect::spriteRenderer)
        .Method("Play", &FlameEffect::Play);
}

}  // namespace Kestrune
