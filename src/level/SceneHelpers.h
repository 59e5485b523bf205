#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Kestrune {

// Scales its object once so its sprite covers the camera's whole view.
class SpriteRendererBackgroundScale : public engine::Behaviour {
public:
    SpriteRendererBackgroundScale() : engine::Behaviour(false) {}
    void ResizeSpriteToScreen();
    // At start rather than in Awake, so the main camera of the same scene exists.
    void Start() override { ResizeSpriteToScreen(); }
};

// Places a wall just outside one edge of the screen.
class ScreenEdgeWall : public engine::Behaviour {
public:
    enum SCREEN_EDGE_DIRECTION { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

    ScreenEdgeWall() : engine::Behaviour(false) {}

    SCREEN_EDGE_DIRECTION wall = LEFT;
    float wallHalfThickness = 1.0f;  // world units

    void Start() override;
};

// Follows another object's world position every frame.
class MatchPosition : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> matchToTransform;
    void Update() override {
        if (matchToTransform) transform()->SetPosition(matchToTransform->position());
    }
};

// Marks a level's decorative cables; no behaviour.
class BackgroundCables : public engine::Behaviour {
public:
    BackgroundCables() : engine::Behaviour(false) {}
};

// Marks objects that only level designers look at; no behaviour.
class LevelDesigner : public engine::Behaviour {
public:
    LevelDesigner() : engine::Behaviour(false) {}
};

}  // namespace Kestrune
