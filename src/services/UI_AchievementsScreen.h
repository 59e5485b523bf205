#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/GamesServiceClient.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Template;
class Text;
}  // namespace engine

namespace Kestrune {

// One row of the achievements list: name, what it asks for, a progress bar
// with "steps / total", and a badge that lights up once unlocked.
class UI_AchievementEntry : public engine::Behaviour {
public:
    UI_AchievementEntry() : engine::Behaviour(false) {}

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progressFill;  // a horizontally filled image
    engine::Ref<engine::Image> badge;         // lit once unlocked
    std::shared_ptr<engine::Sprite> unlockedBadge;
    std::shared_ptr<engine::Sprite> lockedBadge;
    engine::Ref<engine::GameObject> unlockedMark;

    void Show(const engine::GamesServiceClient::AchievementState& state);
};

// The achievements screen: every achievement the service holds, unlocked
// ones first keeping the console's order, with a summary line on top.
class UI_AchievementsScreen : public engine::Behaviour {
public:
    UI_AchievementsScreen() : engine::Behaviour(false) {}

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> list;  // rows go here
    std::shared_ptr<engine::Template> entryTemplate;
    engine::Ref<engine::Text> summaryText;  // "{0}" = unlocked / total
    std::string summaryKey;
    engine::Ref<engine::GameObject> emptyNote;  // shown when the service gave nothing (signed out)

    void Refresh();
    void Close();

    int RowCount() const { return static_cast<int>(_rows.size()); }
    UI_AchievementEntry* Row(int i) const { return _rows[i].Get(); }

private:
    std::vector<engine::Ref<UI_AchievementEntry>> _rows;
};

}  // namespace Kestrune
