/*
 * Fills the achievements screen from the games service. Refresh shows the canvas, removes the old
 * rows and requests the achievements; the callback then orders them, writes the summary and
 * creates one row per achievement, which UI_AchievementEntry fills in. Names and descriptions are
 * tried as translation keys before they are shown as plain text. _rows remembers the rows created,
 * so that the next Refresh can remove them.
 */
#include "services/UI_AchievementsScreen.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/LocalizedText.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {
namespace {

// Through the label's LocalizedText when it has one, so the text follows a
// change of language; a name the table lacks shows as the service sent it.
void ShowTerm(engine::Text* label, const std::string& key) {
    if (!label) return;
    const Localization* table = Localization::instance();
    const bool known = table && (*table)[key].has_value();
    if (auto* localized = label->gameObject()->GetComponent<LocalizedText>(); localized && known) {
        localized->key = key;
        localized->SetText();
    } else {
        // A label without LocalizedText gets the translation of this moment and does not follow a
        // later change of language.
        label->text = known ? *(*table)[key] : key;
    }
}

}  // namespace

void UI_AchievementEntry::Show(const engine::GamesServiceClient::AchievementState& state) {
    ShowTerm(nameText.Get(), state.name);
    ShowTerm(descriptionText.Get(), state.description);
    if (progressText) {
        progressText->text = std::to_string(state.currentSteps) + " / " + std::to_string(state.totalSteps);
    }
    // The cast comes before the division, as whole-number division would leave the bar empty until
    // the last step. 3 of 10 steps fill 0.3 of it; 12 of 10 would give 1.2 and are clamped to 1,
    // while the text above still reads "12 / 10".
    if (progressFill)
        progressFill->fillAmount =
            std::clamp(static_cast<float>(state.currentSteps) / state.totalSteps, 0.0f, 1.0f);
    if (badge) badge->sprite = state.unlocked ? unlockedBadge : lockedBadge;
    if (unlockedMark) unlockedMark->SetActive(state.unlocked);
}

void UI_AchievementsScreen::Refresh() {
    if (canvas) canvas->SetEnabled(true);
    // A row may already be gone by itself, so each reference is tested before its object is
    // destroyed.
    for (auto& row : _rows)
        if (row) engine::GameObject::Destroy(row->gameObject());
    // Emptied before the request, because the callback appends to this list.
    _rows.clear();
    engine::GamesServiceClient::Current().LoadAchievements(
        [this](std::vector<engine::GamesServiceClient::AchievementState> states) {
            // The stable form keeps the service's order within both halves: A locked, B unlocked,
            // C locked, D unlocked becomes B, D, A, C.
            std::stable_partition(states.begin(), states.end(), [](const auto& s) { return s.unlocked; });
            const auto unlocked =
                std::count_if(states.begin(), states.end(), [](const auto& s) { return s.unlocked; });
            // With 2 of 5 unlocked, "2 / 5" is the value put into the translated summary.
            if (summaryText)
                summaryText->text = LocalizedFormat(
                    summaryKey, std::to_string(unlocked) + " / " + std::to_string(states.size()));
            if (emptyNote) emptyNote->SetActive(states.empty());
            // Tested only here, so the summary and the empty note are up to date even when no rows
            // can be made.
            if (!entryTemplate || !list) return;
            for (const auto& state : states) {
                engine::GameObject* row = engine::Instantiate(*entryTemplate, list->gameObject());
                auto* entry = row ? row->GetComponent<UI_AchievementEntry>() : nullptr;
                if (!entry) continue;
                entry->Show(state);
                _rows.emplace_back(entry);
            }
        });
}

// Destroys the whole screen and does not just hide it; the next request through
// GamesServiceScreens creates a new one.
void UI_AchievementsScreen::Close() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_AchievementEntry, engine::Behaviour) {
    type.Field("nameText", &UI_AchievementEntry::nameText)
        .Field("descriptionText", &UI_AchievementEntry::descriptionText)
        .Field("progressText", &UI_AchievementEntry::progressText)
        .Field("progressFill", &UI_AchievementEntry::progressFill)
        .Field("badge", &UI_AchievementEntry::badge)
        .Field("unlockedBadge", &UI_AchievementEntry::unlockedBadge)
        .Field("lockedBadge", &UI_AchievementEntry::lockedBadge)
        .Field("unlockedMark", &UI_AchievementEntry::unlockedMark);
}

// _rows is not registered, as Refresh fills it at run time.
KESTRUNE_REGISTER_TYPE(UI_AchievementsScreen, engine::Behaviour) {
    type.Field("canvas", &UI_AchievementsScreen::canvas)
        .Field("list", &UI_AchievementsScreen::list)
        .Field("entryTemplate", &UI_AchievementsScreen::entryTemplate)
        .Field("summaryText", &UI_AchievementsScreen::summaryText)
        .Field("summaryKey", &UI_AchievementsScreen::summaryKey)
        .Field("emptyNote", &UI_AchievementsScreen::emptyNote)
        .Method("Refresh", &UI_AchievementsScreen::Refresh)
        .Method("Close", &UI_AchievementsScreen::Close);
}

}  // namespace Kestrune
