#pragma once

#include <vector>

#include "engine/input/Key.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws every collider's outline and the latest ray casts over the scene.
// `toggleKey` (F1) switches it on and off while the game runs.
class PhysicsDebugOverlay : public Renderer {
public:
    PhysicsDebugOverlay();

    bool showing = false;
    Key toggleKey = Key::F1;
    float lineWidth = 3.0f;  // layout pixels

    void Update() override;
    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    std::vector<DebugSegment> _segments;
};

}  // namespace engine
