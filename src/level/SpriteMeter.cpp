#include "level/SpriteMeter.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace Kestrune {

void SpriteMeter::Awake() {
    if (engine::SpriteRenderer* fg = foregroundSpriteRenderer.Get()) {
        originalSize = fg->DrawnSize();
        // Only a Tiled renderer draws at a set size; a full bar looks the same either way.
        if (fg->drawMode == engine::SpriteDrawMode::Simple) {
            fg->drawMode = engine::SpriteDrawMode::Tiled;
            fg->size = originalSize;
        }
    } else
        engine::Log::Warning("SpriteMeter on '" + gameObject()->Name() + "': no foregroundSpriteRenderer");
}

void SpriteMeter::SetMeter(float sizeScaler) {
    if (!foregroundSpriteRenderer) return;
    // nearbyint rounds half to even in the default rounding mode.
    float width = std::nearbyint(originalSize.x * sizeScaler * 100.0f) / 100.0f;
    width = engine::math::Clamp01(width);
    foregroundSpriteRenderer->size = {width, originalSize.y};
}

KESTRUNE_REGISTER_TYPE(SpriteMeter, engine::Behaviour) {
    type.Field("backgroungSpriteRenderer", &SpriteMeter::backgroungSpriteRenderer)
        .Field("foregroundSpriteRenderer", &SpriteMeter::foregroundSpriteRenderer)
        .Method("SetMeter", &SpriteMeter::SetMeter);
}

}  // namespace Kestrune
