#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Canvas, Behaviour) {
    type.Field("sortOrder", &Canvas::sortOrder);
}

namespace {
std::vector<Canvas*>& RootList() {
    static std::vector<Canvas*> roots;
    return roots;
}

bool HasCanvasAbove(const GameObject* object) {
    for (const GameObject* g = object->parent(); g; g = g->parent()) {
        if (g->GetComponent<Canvas>()) return true;
    }
    return false;
}
}  // namespace

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void Canvas::Refresh(Vec2 outputSize) {
    _scaleFactor = 1;
    if (const auto* scaler = gameObject()->GetComponent<CanvasScaler>()) {
        _scaleFactor = scaler->ScaleFactorFor(outputSize);
    }
    if (!(_scaleFactor > 1e-4f) || !std::isfinite(_scaleFactor)) _scaleFactor = 1;
    _size = outputSize * (1.0f / _scaleFactor);
    if (RectTransform* root = rectTransform(); root && !root->parentRect()) {
        // The root fills the output whatever its fields say.
        root->SetRootBox({0, 0, _size.x, _size.y});
        root->anchorMin = {0, 0};
        root->anchorMax = {1, 1};
        root->sizeDelta = {0, 0};
        root->anchoredPosition = {0, 0};
        root->pivot = {0, 0};
        root->scale = {1, 1};
        root->rotation = 0;
    }
}

const std::vector<Canvas*>& Canvas::Roots() {
    return RootList();
}

void Canvas::SortedRoots(std::vector<Canvas*>& out) {
    out.assign(RootList().begin(), RootList().end());
    // Insertion sort: stable like std::stable_sort without its scratch
    // buffer, so a frame allocates nothing; there are only a few canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortOrder > c->sortOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void Canvas::OnEnable() {
    // Only roots are listed: a nested canvas is drawn inside its parent's.
    if (HasCanvasAbove(gameObject())) return;
    RootList().push_back(this);
    _listed = true;
}

void Canvas::OnDisable() {
    if (!_listed) return;
    std::erase(RootList(), this);
    _listed = false;
}

}  // namespace engine
