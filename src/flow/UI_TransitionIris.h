#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

namespace Kestrune {

// The shape of the level transition: its colour over the whole canvas except
// a round hole inscribed in its own rectangle. Scaled up, the hole takes in
// the screen; scaled to nothing, the colour covers it.
class UI_TransitionIris : public engine::Graphic {
public:
    static constexpr int SEGMENTS = 64;

    void DrawGraphic(engine::UIDrawContext& context) override;

private:
    std::vector<engine::RenderVertex> _vertices;  // reused: nothing is allocated once warm
    std::vector<int> _indices;
};

}  // namespace Kestrune
