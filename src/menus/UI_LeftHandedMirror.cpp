/*
 * Repositions the direct children of each target whenever the component is enabled or the player
 * options change. Apply records a child's layout the first time it meets it, then has Place write
 * either that layout or its mirror image. Working from the record rather than the current position
 * makes repeated calls harmless.
 */
#include "menus/UI_LeftHandedMirror.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "progression/PlayerOptions.h"

namespace Kestrune {

void UI_LeftHandedMirror::OnEnable() {
    // Connected once, however often the object is enabled, and kept while it is disabled;
    // OnDestroy ends the connection.
    if (!_changed) _changed = PlayerOptions::Changed().Connect([this] { Apply(); });
    Apply();
}

void UI_LeftHandedMirror::OnDestroy() {
    if (_changed) PlayerOptions::Changed().Disconnect(_changed);
    _changed = 0;
}

void UI_LeftHandedMirror::Apply() {
    const bool mirrored = PlayerOptions::LeftHanded();
    for (const auto& target : targets) {
        if (!target) continue;
        engine::Transform* parent = target->gameObject()->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* rect = parent->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            // The record must be made once, before the first Place: taking it again later could
            // store a mirrored position as the authored one.
            auto known = std::find_if(_authored.begin(), _authored.end(),
                                      [rect](const Authored& a) { return a.rect.Get() == rect; });
            if (known == _authored.end()) {
                // First seen: its place now is the authored one.
                _authored.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchorMin,
                                     rect->anchorMax, rect->pivot, rect->anchoredPosition});
                known = _authored.end() - 1;
            }
            Place(*known, mirrored);
        }
    }
    // Drops the records of destroyed controls, so the list does not grow as children come and go.
    std::erase_if(_authored, [](const Authored& a) { return !a.rect; });
}

void UI_LeftHandedMirror::Place(const Authored& authored, bool mirrored) const {
    engine::RectTransform* rect = authored.rect.Get();
    if (!mirrored) {
        rect->anchorMin = authored.anchorMin;
        rect->anchorMax = authored.anchorMax;
        rect->pivot = authored.pivot;
        rect->anchoredPosition = authored.anchoredPosition;
        return;
    }
    // Subtracting from 1 reverses the order, so the new minimum comes from the old maximum:
    // anchors 0.75 to 1 become 0 to 0.25. The y values stay as authored.
    rect->anchorMin = {1.0f - authored.anchorMax.x, authored.anchorMin.y};
    rect->anchorMax = {1.0f - authored.anchorMin.x, authored.anchorMax.y};
    rect->pivot = {1.0f - authored.pivot.x, authored.pivot.y};
    rect->anchoredPosition = {-authored.anchoredPosition.x, authored.anchoredPosition.y};
}

KESTRUNE_REGISTER_TYPE(UI_LeftHandedMirror, engine::Behaviour) {
    type.Field("targets", &UI_LeftHandedMirror::targets).Method("Apply", &UI_LeftHandedMirror::Apply);
}

}  // namespace Kestrune
