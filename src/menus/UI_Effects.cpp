#include "menus/UI_Effects.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Kestrune {

engine::Routine UI_Effects::FadeCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, float startDelay,
                                       float startAlpha, float endAlpha, float duration,
                                       FunctionFinished onFinished) {
    if (!canvasGroup) co_return;
    canvasGroup->alpha = startAlpha;
    if (startDelay > 0.0f) co_await engine::WaitForSeconds(startDelay);

    const double startTime = engine::Time::GameTime();
    const double endTime = startTime + duration;
    // Interpolated rather than stepped by the raw progress: a fade between any
    // two alphas (1 to 0.5, say) then runs into its end without overshoot.
    while (duration > 0.0f && engine::Time::GameTime() <= endTime) {
        if (!canvasGroup) co_return;
        const float p = static_cast<float>((engine::Time::GameTime() - startTime) / duration);
        canvasGroup->alpha = engine::math::LerpUnclamped(startAlpha, endAlpha, engine::math::Clamp01(p));
        co_await engine::EndOfFrame();
    }
    if (!canvasGroup) co_return;
    canvasGroup->alpha = endAlpha;
    if (onFinished) onFinished();
}

}  // namespace Kestrune
