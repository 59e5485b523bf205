/*
 * Shrinks an object step by step, then removes it. StartEffect sets the countdown and the starting
 * scale first, because Shrink reads both. Shrink then takes one step a frame until the countdown
 * ends.
 */
#include "level/ScaleDownEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Kestrune {

void ScaleDownEffect::StartEffect() {
    currentTime = scaleTime;
    originalScale = transform()->localScale();
    if (!StartRoutine(Shrink()))
        engine::Log::Warning("ScaleDownEffect on '" + gameObject()->Name() +
                             "': started while inactive; it will not shrink");
}

engine::Routine ScaleDownEffect::Shrink() {
    while (currentTime > 0.0f) {
        currentTime -= engine::Time::DeltaTime();
        // Share of the time left: with scaleTime 2 and 0.5 left it is 0.25, so the scale is a
        // quarter of the way from targetScale back to originalScale. The clamp holds the last
        // step, which may pass 0, at targetScale.
        const float fraction = engine::math::Clamp01(currentTime / scaleTime);
        transform()->SetLocalScale(engine::Vec2::Lerp(targetScale, originalScale, fraction));
        co_await engine::NextFrame();
    }
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(ScaleDownEffect, engine::Behaviour) {
    type.Field("scaleTime", &ScaleDownEffect::scaleTime)
        .Field("targetScale", &ScaleDownEffect::targetScale)
        .Method("StartEffect", &ScaleDownEffect::StartEffect);
}

}  // namespace Kestrune
