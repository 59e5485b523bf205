/*
 * Fills a label with a group's earned and possible stars. Awake and SetLevelGroupType both end in
 * UpdateStarCount, so the group may be set before or after waking; until both a label and a group
 * are there, nothing is written.
 */
#include "menus/UI_StarCountText.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichText.h"
#include "flow/LevelGroupType.h"
#include "localization/Localization.h"

namespace Kestrune {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement containing `from` is not
    // replaced again. `from` must not be empty, or a non-empty `to` would be inserted without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void UI_StarCountText::Awake() {
    if (!starCountLabel) starCountLabel = gameObject()->GetComponent<engine::RichText>();
    UpdateStarCount();
}

void UI_StarCountText::SetLevelGroupType(std::shared_ptr<LevelGroupType> newLevelGroupType) {
    levelGroupType = std::move(newLevelGroupType);
    UpdateStarCount();
}

void UI_StarCountText::UpdateStarCount() {
    if (!starCountLabel || !levelGroupType) return;
    std::string text = textTemplate;
    if (const Localization* table = Localization::instance())
        text = (*table)[textTemplate].value_or(textTemplate);
    ReplaceAll(text, "{0}", std::to_string(levelGroupType->GetEarnedStarCount()));
    // A group with 4 levels and 7 stars earned turns "{0}/{1}" into "7/12".
    ReplaceAll(text, "{1}", std::to_string(3 * levelGroupType->GetLevelCount()));
    starCountLabel->SetText(std::move(text));
}

KESTRUNE_REGISTER_TYPE(UI_StarCountText, engine::Behaviour) {
    type.Field("levelGroupType", &UI_StarCountText::levelGroupType)
        .Field("starCountLabel", &UI_StarCountText::starCountLabel)
        .Field("textTemplate", &UI_StarCountText::textTemplate)
        .Method("SetLevelGroupType", &UI_StarCountText::SetLevelGroupType)
        .Method("UpdateStarCount", &UI_StarCountText::UpdateStarCount);
}

}  // namespace Kestrune
