#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class RectTransform;
}

namespace Kestrune {

// Mirrors the controls of a screen left to right for left-handed players:
// every child of each target keeps its authored place and, with the option
// on, takes its mirror image (anchors, pivot and offset flipped about the
// vertical centre line). Controls added to the targets later are mirrored
// too, so a screen's layout is authored once, right-handed.
class UI_LeftHandedMirror : public engine::Behaviour {
public:
    UI_LeftHandedMirror() : engine::Behaviour(false) {}

    std::vector<engine::Ref<engine::RectTransform>> targets;

    void OnEnable() override;
    void OnDestroy() override;
    // Puts every control where the current option wants it.
    void Apply();

private:
    struct Authored {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    void Place(const Authored& authored, bool mirrored) const;

    std::vector<Authored> _authored;
    engine::Signal<>::Connection _changed = 0;
};

}  // namespace Kestrune
