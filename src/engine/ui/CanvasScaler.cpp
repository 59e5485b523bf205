/*
 * Blends an output's width and height ratios to the reference into one scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(CanvasScaler, Component) {
    type.Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(Vec2 outputSize) const {
    // The negated test also catches NaN.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && outputSize.x > 0 && outputSize.y > 0)) {
        return 1;
    }
    const float logWidth = std::log2(outputSize.x / referenceResolution.x);
    const float logHeight = std::log2(outputSize.y / referenceResolution.y);
    // Reference 1080x1920, output 2160x1920, match 0.5: logs 1 and 0 give 2^0.5, about 1.41.
    return std::exp2(math::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine
