#pragma once

#include "engine/core/LayerMask.h"

namespace engine {

// Which colliders a query sees. A default filter sees every layer and skips
// trigger colliders, so a query only meets triggers when it asks for them.
struct ContactFilter2D {
    bool useLayerMask = false;
    LayerMask layerMask = LayerMask::Everything();
    bool useTriggers = false;  // true: trigger colliders are reported too

    // Filters by `mask` from now on.
    void SetLayerMask(LayerMask mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    void ClearLayerMask() { useLayerMask = false; }

    // Every collider, triggers included.
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    static ContactFilter2D ForMask(LayerMask mask, bool includeTriggers = false) {
        ContactFilter2D f;
        f.SetLayerMask(mask);
        f.useTriggers = includeTriggers;
        return f;
    }

    bool Accepts(int layer, bool isTrigger) const {
        if (isTrigger && !useTriggers) return false;
        return !useLayerMask || layerMask.Contains(layer);
    }
};

}  // namespace engine
