#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace Kestrune {

// The hint's faint aim line in the level: from the hero along one aim, up to
// the first wall, with a marker where it meets it. It follows the hero (who
// may walk between shots) every frame while shown.
class HintLine : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> line;       // tiled along +x from its object's origin
    engine::Ref<engine::SpriteRenderer> endMarker;  // where the line meets a wall
    engine::LayerMask wallLayers;
    float maxLength = 30.0f;   // world units, when no wall is met
    float startOffset = 0.7f;  // world units from the hero's origin, clear of the hero's body

    // Degrees, 0 right, counter-clockwise, measured from the hero.
    void Show(float degrees);
    void Hide();
    bool IsShown() const { return _shown; }
    float Degrees() const { return _degrees; }

    void LateUpdate() override;

private:
    void Place();

    float _degrees = 0.0f;
    bool _shown = false;
};

}  // namespace Kestrune
