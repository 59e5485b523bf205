/*
 * Draws the segments reported by the current physics system as lines over the scene while
 * `showing` is on. The toggle key flips that flag in Update, and both GetWorldBounds and Draw
 * depend on it, so a hidden overlay offers no bounds and draws nothing.
 */
#include "engine/render/PhysicsDebugOverlay.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

namespace engine {

PhysicsDebugOverlay::PhysicsDebugOverlay() : Renderer(true) {
    sortingLayer = 1000;  // over everything the game draws
}

void PhysicsDebugOverlay::Update() {
    if (Input::GetKeyDown(toggleKey)) showing = !showing;
}

bool PhysicsDebugOverlay::GetWorldBounds(Rect& out) const {
    if (!showing) return false;
    // Always in view while showing: it draws whatever the camera sees.
    out = {-1e6f, -1e6f, 2e6f, 2e6f};
    return true;
}

void PhysicsDebugOverlay::Draw(RenderContext& context) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!showing || !physics) return;
    // Drops the last frame's segments but keeps the capacity, so the buffer is reused from frame
    // to frame.
    _segments.clear();
    physics->CollectDebugSegments(_segments);
    for (const DebugSegment& s : _segments) {
        context.device.DrawLine(context.worldToScreen.TransformPoint(s.a),
                                context.worldToScreen.TransformPoint(s.b), lineWidth, s.color);
    }
}

KESTRUNE_REGISTER_TYPE(PhysicsDebugOverlay, Renderer) {
    type.Field("showing", &PhysicsDebugOverlay::showing).Field("lineWidth", &PhysicsDebugOverlay::lineWidth);
}

}  // namespace engine
