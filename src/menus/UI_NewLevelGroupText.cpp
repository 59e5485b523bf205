/*
 * Deactivates its own object once the group has at least one earned star; Refresh never
 * reactivates it, and without a group it leaves the object alone.
 */
#include "menus/UI_NewLevelGroupText.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "flow/LevelGroupType.h"

namespace Kestrune {

void UI_NewLevelGroupText::Refresh() {
    if (levelGroupType && levelGroupType->GetEarnedStarCount() > 0) gameObject()->SetActive(false);
}

KESTRUNE_REGISTER_TYPE(UI_NewLevelGroupText, engine::Behaviour) {
    type.Field("levelGroupType", &UI_NewLevelGroupText::levelGroupType)
        .Method("Refresh", &UI_NewLevelGroupText::Refresh);
}

}  // namespace Kestrune
