#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "level/IMeter.h"

namespace engine {
class SpriteRenderer;
}

namespace Kestrune {

// A bar drawn with two sprites (a zombie's health): the foreground's width
// follows the fraction, the background stays as drawn. Both renderers draw
// in Tiled mode so their size can change.
class SpriteMeter : public engine::Behaviour, public IMeter {
public:
    engine::Ref<engine::SpriteRenderer> backgroungSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> foregroundSpriteRenderer;

    // The foreground's width becomes its width at creation x `sizeScaler`,
    // rounded to hundredths and kept within 0..1 world units.
    void SetMeter(float sizeScaler) override;

    void Awake() override;

private:
    engine::Vec2 originalSize{};  // the foreground's drawn size at creation, world units
};

}  // namespace Kestrune
