/*
 * Fills the leaderboard screen for one leaderboard id. Show finds the level group that owns the
 * id, sets the title, removes the old rows and requests the scores; the callback then writes the
 * player's best score and creates one row per entry in the order received. The group supplies the
 * title and the highest possible star total. Without a group, the id serves as the title and the
 * total is left out.
 */
#include "services/UI_LeaderboardScreen.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/LevelGroupManager.h"
#include "flow/LevelOrder.h"
#include "localization/Localization.h"
#include "localization/LocalizedText.h"
#include "menus/LocalizedFormat.h"

namespace Kestrune {
namespace {

const engine::Color OWN_ROW = engine::Color::FromHex("#fff1c9");
const engine::Color OTHER_ROW = engine::Color::FromHex("#ffffff");

}  // namespace

void UI_LeaderboardEntry::Show(const engine::GamesServiceClient::LeaderboardEntry& entry) {
    if (rankText) rankText->text = std::to_string(entry.rank);
    if (nameText) nameText->text = entry.playerName;
    if (scoreText) scoreText->text = std::to_string(entry.score);
    if (background) background->color = entry.localPlayer ? OWN_ROW : OTHER_ROW;
}

void UI_LeaderboardScreen::Show(const std::string& leaderboardId) {
    _leaderboardId = leaderboardId;
    if (canvas) canvas->SetEnabled(true);

    // Points into the manager's groups without owning one, and the callback below uses it too, so
    // the group must stay loaded until the scores arrive.
    const LevelGroupType* group = nullptr;
    if (levelGroupManager) {
        // The search does not stop at the first match: if two groups share an id, the last one is
        // used.
        for (const auto& g : levelGroupManager->levelGroups)
            if (g.groupType && g.groupType->googlePlayLeaderboard == leaderboardId) group = g.groupType.get();
    }
    if (titleText) {
        // Through the label's LocalizedText, so the name follows a change of language.
        const Localization* table = Localization::instance();
        auto* localized = titleText->gameObject()->GetComponent<LocalizedText>();
        // The key is used only if the group has a translation and the label can hold it; otherwise
        // the plain name below is shown.
        if (group && table && (*table)[group->localizedKey] && localized) {
            localized->key = group->localizedKey;
            localized->SetText();
        } else {
            // The screen is reused for different boards, so the key of an earlier one must not
            // stay behind and bring back its name.
            if (localized) localized->key.clear();
            titleText->text = group ? group->groupName : leaderboardId;
        }
    }

    for (auto& row : _rows)
        if (row) engine::GameObject::Destroy(row->gameObject());
    _rows.clear();
    engine::GamesServiceClient::Current().LoadScores(
        leaderboardId, [this, group](std::vector<engine::GamesServiceClient::LeaderboardEntry> entries) {
            // Stays 0 when the player has no entry among the scores received.
            int64_t best = 0;
            for (const auto& e : entries)
                if (e.localPlayer) best = e.score;
            if (bestText) {
                // Three stars per level: a group of 20 levels gives 60, so a best of 45 reads "45
                // / 60". With no group or no levels the total is 0 and only "45" is shown.
                const int stars = group ? 3 * LevelOrder::GetLevelCount(group->groupName) : 0;
                bestText->text = LocalizedFormat(
                    bestKey, std::to_string(best) + (stars > 0 ? " / " + std::to_string(stars) : ""));
            }
            if (emptyNote) emptyNote->SetActive(entries.empty());
            // The best score and the empty note are already set here, so they do not depend on the
            // row template.
            if (!entryTemplate || !list) return;
            for (const auto& e : entries) {
                engine::GameObject* row = engine::Instantiate(*entryTemplate, list->gameObject());
                auto* entry = row ? row->GetComponent<UI_LeaderboardEntry>() : nullptr;
                if (!entry) continue;
                entry->Show(e);
                _rows.emplace_back(entry);
            }
        });
}

// Destroys the screen together with its rows, so a later request starts from a new instance.
void UI_LeaderboardScreen::Close() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_LeaderboardEntry, engine::Behaviour) {
    type.Field("rankText", &UI_LeaderboardEntry::rankText)
        .Field("nameText", &UI_LeaderboardEntry::nameText)
        .Field("scoreText", &UI_LeaderboardEntry::scoreText)
        .Field("background", &UI_LeaderboardEntry::background);
}

KESTRUNE_REGISTER_TYPE(UI_LeaderboardScreen, engine::Behaviour) {
    type.Field("canvas", &UI_LeaderboardScreen::canvas)
        .Field("titleText", &UI_LeaderboardScreen::titleText)
        .Field("bestText", &UI_LeaderboardScreen::bestText)
        .Field("bestKey", &UI_LeaderboardScreen::bestKey)
        .Field("list", &UI_LeaderboardScreen::list)
        .Field("entryTemplate", &UI_LeaderboardScreen::entryTemplate)
        .Field("emptyNote", &UI_LeaderboardScreen::emptyNote)
        .Field("levelGroupManager", &UI_LeaderboardScreen::levelGroupManager)
        .Method("Show", &UI_LeaderboardScreen::Show)
        .Method("Close", &UI_LeaderboardScreen::Close);
}

}  // namespace Kestrune
