#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/GamesServiceClient.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace Kestrune {

class LevelGroupManager;

// One row of a leaderboard: rank, player, score; the player's own row stands out.
class UI_LeaderboardEntry : public engine::Behaviour {
public:
    UI_LeaderboardEntry() : engine::Behaviour(false) {}

    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> background;

    void Show(const engine::GamesServiceClient::LeaderboardEntry& entry);
};

// A level group's leaderboard: the group's name, the player's best against
// the stars the group holds, and the ranked scores the service returns.
class UI_LeaderboardScreen : public engine::Behaviour {
public:
    UI_LeaderboardScreen() : engine::Behaviour(false) {}

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> bestText;  // "{0}" = best / the group's stars
    std::string bestKey;
    engine::Ref<engine::RectTransform> list;
    std::shared_ptr<engine::Template> entryTemplate;
    engine::Ref<engine::GameObject> emptyNote;  // no score posted yet
    std::shared_ptr<LevelGroupManager> levelGroupManager;

    void Show(const std::string& leaderboardId);
    void Close();

    const std::string& LeaderboardId() const { return _leaderboardId; }
    int RowCount() const { return static_cast<int>(_rows.size()); }

private:
    std::string _leaderboardId;
    std::vector<engine::Ref<UI_LeaderboardEntry>> _rows;
};

}  // namespace Kestrune
