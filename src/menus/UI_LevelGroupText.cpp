/*
 * Writes a level group's name to the first label it finds on its own object, trying LocalizedText,
 * then LocalizedRichText, then plain engine::Text.
 */
#include "menus/UI_LevelGroupText.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/LevelGroupType.h"
#include "localization/Localization.h"
#include "localization/LocalizedRichText.h"
#include "localization/LocalizedText.h"

namespace Kestrune {

void UI_LevelGroupText::SetLevelGroupText(std::shared_ptr<LevelGroupType> groupType) {
    if (!groupType) return;
    if (auto* label = gameObject()->GetComponent<LocalizedText>()) {
        // The key is assigned first because SetText is given no text of its own.
        label->key = groupType->localizedKey;
        label->SetText();
    } else if (auto* rich = gameObject()->GetComponent<LocalizedRichText>()) {
        rich->key = groupType->localizedKey;
        rich->SetText();
    } else if (auto* text = gameObject()->GetComponent<engine::Text>()) {
        // The group's own groupName stands in both when there is no table and when the table lacks
        // the key.
        const Localization* table = Localization::instance();
        text->SetText(table ? (*table)[groupType->localizedKey].value_or(groupType->groupName)
                            : groupType->groupName);
    }
}

KESTRUNE_REGISTER_TYPE(UI_LevelGroupText, engine::Behaviour) {
    type.Method("SetLevelGroupText", &UI_LevelGroupText::SetLevelGroupText);
}

}  // namespace Kestrune
