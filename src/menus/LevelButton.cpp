/*
 * Draws one level's button and loads that level when it is tapped. SetLevel stores what the load
 * will need, works out whether the level is locked, current or completed, and paints the boxes,
 * stars and lock to match. A tap goes through DelayedLoadLevel, which raises the transition event,
 * waits in a routine and then calls LoadLevel to hand over to GameManager. The _loading flag spans
 * that wait and keeps further taps out.
 */
#include "menus/LevelButton.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "flow/GameManager.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelGroupTypeEvent.h"
#include "flow/LevelSubGroupData.h"

namespace Kestrune {

void LevelButton::SetLevel(int level, std::shared_ptr<LevelGroupType> levelGroup, std::string levelName,
                           std::shared_ptr<LevelSubGroupData> levelSubGroupData, int currentUnlockedLevel,
                           int lastLevelPlayed, float delayLoadLevelTime) {
    _levelNumber = level;
    if (levelText) levelText->SetText(std::to_string(level));
    _levelToLoad = std::move(levelName);
    _levelGroupType = std::move(levelGroup);
    // Level numbers start at 1 and the group's records at 0, so level 1 reads record 0. Without a
    // group, an empty record stands in.
    _levelSaveData = _levelGroupType ? _levelGroupType->GetLevelData(level - 1) : LevelSaveDataInfo{};
    _levelSubGroupData = std::move(levelSubGroupData);
    _delayLoadLevelTime = delayLoadLevelTime;
    _loading = false;

    const int shownStars = StarsShown();
    for (size_t i = 0; i < stars.size(); ++i) {
        // Lights the first stars up to the earned count: with 2 earned, indices 0 and 1 are on and
        // index 2 is off.
        if (engine::Image* star = stars[i].Get())
            star->gameObject()->SetActive(static_cast<int>(i) < shownStars);
    }

    // Without sub-group data the colours keep the values they already had.
    if (_levelSubGroupData) {
        _boxColor = _levelSubGroupData->UI_BoxColor;
        _selectedBoxColor = _levelSubGroupData->UI_SelectedBoxColor;
        _outlineColor = _levelSubGroupData->UI_OutlineColor;
        _selectedOutlineColor = _levelSubGroupData->UI_SelectedOutlineColor;
        _lockedColor = _levelSubGroupData->UI_LockedBoxColor;
    }

    // The unlocked level is the frontier: with currentUnlockedLevel 5, level 4 is completed, 5 is
    // current and 6 is locked.
    if (level > currentUnlockedLevel) {
        _state = State::Locked;
    } else if (level == currentUnlockedLevel) {
        _state = State::Current;
    } else {
        _state = State::Completed;
    }
    // A level with no template behind it cannot be played, whatever the records say.
    if (_levelToLoad.empty()) _state = State::Locked;

    switch (_state) {
        case State::Locked:
            Paint(innerBoxImage.Get(), _lockedColor, false);
            Paint(outerBoxImage.Get(), _lockedColor, true);
            break;
        // The current level hides its inner box and fills the outer one with the selected colour,
        // while a completed level shows both, the outer one as an outline.
        case State::Current:
            Paint(innerBoxImage.Get(), _boxColor, false);
            Paint(outerBoxImage.Get(), _selectedBoxColor, true);
            break;
        case State::Completed:
            Paint(innerBoxImage.Get(), _boxColor, true);
            Paint(outerBoxImage.Get(), _outlineColor, true);
            break;
    }
    if (button) button->interactable = _state != State::Locked;
    if (shadowImage) shadowImage->gameObject()->SetActive(_state != State::Locked);
    if (lockIcon) lockIcon->SetActive(_state == State::Locked);
    // A locked level shows its number only if there is no lock icon to take its place.
    if (levelText) levelText->gameObject()->SetActive(_state != State::Locked || !lockIcon);

    // Runs after the state painting because it overrides some of those colours. The last played
    // level gets the selected outline, and if it is also the current one, its inner box is shown
    // again in the selected colour.
    _lastPlayed = level == lastLevelPlayed && _state != State::Locked;
    if (_lastPlayed) {
        Paint(outerBoxImage.Get(), _selectedOutlineColor, true);
        if (_state == State::Current) Paint(innerBoxImage.Get(), _selectedBoxColor, true);
    }
}

int LevelButton::StarsShown() const {
    // Keeps a saved count outside 0 to 3 from showing an impossible number of stars: 5 shows as 3
    // and -1 as 0.
    return std::clamp(_levelSaveData.s, 0, 3);
}

void LevelButton::Paint(engine::Image* image, engine::Color color, bool shown) {
    if (!image) return;
    image->color = color;
    image->gameObject()->SetActive(shown);
}

void LevelButton::DelayedLoadLevel() {
    // A second tap while the wipe closes would load the level twice.
    if (_loading || _state == State::Locked) return;
    _loading = true;
    // Raised before the wait starts, so the transition plays during the delay rather than after
    // it.
    if (transitionEvent) transitionEvent->Raise(_levelGroupType);
    StartRoutine(DoDelayedLoadLevel());
}

engine::Routine LevelButton::DoDelayedLoadLevel() {
    co_await engine::WaitForSeconds(_delayLoadLevelTime);
    LoadLevel();
}

void LevelButton::LoadLevel() {
    // Cleared before the check below, so that a button with nothing to load does not stay blocked
    // for later taps.
    _loading = false;
    if (!_levelGroupType || _levelToLoad.empty()) {
        engine::Log::Warning("Level button " + std::to_string(_levelNumber) + " names no level to load");
        return;
    }
    GameManager::LoadLevel(_levelGroupType, _levelToLoad, _levelNumber, _levelSubGroupData, true, false);
}

// LoadLevel is registered next to DelayedLoadLevel and can thus be invoked by name without the
// delay, so it checks the group and level name for itself.
KESTRUNE_REGISTER_TYPE(LevelButton, engine::Behaviour) {
    type.Field("button", &LevelButton::button)
        .Field("levelText", &LevelButton::levelText)
        .Field("innerBoxImage", &LevelButton::innerBoxImage)
        .Field("outerBoxImage", &LevelButton::outerBoxImage)
        .Field("stars", &LevelButton::stars)
        .Field("shadowImage", &LevelButton::shadowImage)
        .Field("lockIcon", &LevelButton::lockIcon)
        .Field("transitionEvent", &LevelButton::transitionEvent)
        .Method("DelayedLoadLevel", &LevelButton::DelayedLoadLevel)
        .Method("LoadLevel", &LevelButton::LoadLevel);
}

}  // namespace Kestrune
