/*
 * Keeps the shared list of enabled renderers, tells listeners when visibility changes, and
 * supplies box arithmetic for world bounds. OnEnable and OnDisable add and remove entries in the
 * list that All returns.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/assets/TypeBuilder.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Renderer, Behaviour) {
    type.Field("sortingLayer", &Renderer::sortingLayer).Field("sortingOrder", &Renderer::sortingOrder);
}

namespace {
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() {
    return LiveRenderers();
}

void Renderer::OnEnable() {
    LiveRenderers().push_back(this);
}

void Renderer::OnDisable() {
    std::erase(LiveRenderers(), this);
    // Runs after the removal, so a handler of onBecameInvisible that looks through All no longer
    // finds this renderer.
    SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
    if (visible == _visible) return;
    // Stored before the signal, so handlers read the new state from isVisible.
    _visible = visible;
    if (visible) {
        onBecameVisible.Emit(this);
    } else {
        onBecameInvisible.Emit(this);
    }
}

// Needs at least one point: the starting box is inside out.
Rect BoundsOf(const Affine2& toWorld, std::initializer_list<Vec2> points) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (Vec2 p : points) {
        Vec2 w = toWorld.TransformPoint(p);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Touching edges count as overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace engine
