#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "flow/HintPath.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Template;
}  // namespace engine

namespace Kestrune {

class HintLine;
class InGameUI;
class LevelManager;

// The hint control of the in-level controls: for a token it shows the next
// shot of the level's stored solution (the map's "solution", as `solve
// --store` writes it) as a faint aim line until that shot is fired. A hint
// bought for a shot of a level is free to see again for the rest of the
// game's run, a replay included. Once the player's shots have left the
// solution it says so instead of drawing a line that would mislead. The line
// goes whenever the control is hidden (a special weapon, the level's result).
//
// On the control's own object, a direct child of the in-level controls; it is
// greyed out and does nothing in a level without a stored solution.
class UI_HintControl : public engine::Behaviour {
public:
    static constexpr float MESSAGE_SECONDS = 3.0f;  // how long the strayed message stays
    static constexpr float DISABLED_ALPHA = 0.4f;

    engine::Ref<engine::Button> hintButton;      // the control itself
    engine::Ref<engine::CanvasGroup> look;       // faded while there is no solution to hint at
    engine::Ref<engine::GameObject> boughtMark;  // on the control while this shot's hint is paid for
    engine::Ref<engine::GameObject> strayedMessage;
    engine::Ref<InGameUI> inGameUI;  // offers the purchase in its popup
    std::shared_ptr<engine::Template> hintLinePrefab;

    // The control's press.
    void HintButton();
    // The purchase was confirmed with enough tokens.
    void BuyHint(int tokenPrice);

    const HintPath& Path() const { return _path; }
    bool LineShown() const;
    bool MessageShown() const;
    bool IsBought(int shot) const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void StartLevel(LevelManager* level);
    void ShowLine();
    void HideLine();
    void ShowStrayed();
    void Refresh();
    std::string BoughtKey(int shot) const;
    engine::Routine HideMessageLater();

    HintPath _path;
    std::string _levelKey;  // "Group/Level" of the level in play
    std::set<std::string> _bought;
    engine::Ref<LevelManager> _level;
    engine::Ref<HintLine> _line;
    engine::RoutineId _messageRoutine = 0;
    engine::Signal<float>::Connection _shotConnection = 0;
    engine::Signal<>::Connection _sniperConnection = 0;
};

}  // namespace Kestrune
