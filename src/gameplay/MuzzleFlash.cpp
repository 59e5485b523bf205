/*
 * Points the muzzle flash along the shot and restarts its animation, unless reduced motion is on.
 */
#include "gameplay/MuzzleFlash.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

const int MuzzleFlash::HashMuzzleAnimation = engine::Animator::StringToHash("MuzzleFlash");

KESTRUNE_REGISTER_TYPE(MuzzleFlash, engine::Behaviour) {
    type.Field("animator", &MuzzleFlash::animator).Method("PlayMuzzleFlash", &MuzzleFlash::PlayMuzzleFlash);
}

void MuzzleFlash::PlayMuzzleFlash(engine::Vec2 direction) {
    // The factor turns radians into degrees: (0, 1) becomes 90. The object turns even when the
    // flash is not played.
    transform()->SetRotation(std::atan2(direction.y, direction.x) * 57.29578f);
    // Reduced motion spares the player the flash at every shot.
    if (animator && !PlayerOptions::ReducedMotion()) animator->PlayByHash(HashMuzzleAnimation, 0, 0.0f);
}

}  // namespace Kestrune
