#pragma once

#include "engine/core/Behaviour.h"

namespace Kestrune {

// Places a wall just outside one edge of the screen.
class ScreenEdgeWall : public engine::Behaviour {
public:
    enum SCREEN_EDGE_DIRECTION { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

    ScreenEdgeWall() : engine::Behaviour(false) {}

    SCREEN_EDGE_DIRECTION wall = LEFT;
    float wallHalfThickness = 1.0f;  // world units

    void Start() override;
};

}  // namespace Kestrune
