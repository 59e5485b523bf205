#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "progression/LevelSaveData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RichText;
}  // namespace engine

namespace Kestrune {

class LevelGroupType;
class LevelGroupTypeEvent;
class LevelSubGroupData;

// One numbered level of the level select: its stars, and whether it is
// locked, the current one (the next to win), completed, or the one played
// last (outlined). The state is fixed when the grid is built. A tap starts
// the wipe at once and loads the level once the wipe has closed.
class LevelButton : public engine::Behaviour {
public:
    enum class State { Locked, Current, Completed };

    LevelButton() : engine::Behaviour(false) {}

    engine::Ref<engine::Button> button;
    engine::Ref<engine::RichText> levelText;
    engine::Ref<engine::Image> innerBoxImage;
    engine::Ref<engine::Image> outerBoxImage;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Image> shadowImage;
    engine::Ref<engine::GameObject> lockIcon;  // optional: shown while locked
    std::shared_ptr<LevelGroupTypeEvent> transitionEvent;

    void SetLevel(int level, std::shared_ptr<LevelGroupType> levelGroup, std::string levelName,
                  std::shared_ptr<LevelSubGroupData> levelSubGroupData, int currentUnlockedLevel,
                  int lastLevelPlayed, float delayLoadLevelTime);
    // The button's tap.
    void DelayedLoadLevel();
    void LoadLevel();

    int LevelNumber() const { return _levelNumber; }
    const std::string& LevelToLoad() const { return _levelToLoad; }
    State CurrentState() const { return _state; }
    bool IsLastPlayed() const { return _lastPlayed; }
    int StarsShown() const;

private:
    engine::Routine DoDelayedLoadLevel();
    void Paint(engine::Image* image, engine::Color color, bool shown);

    int _levelNumber = 0;
    std::string _levelToLoad;
    std::shared_ptr<LevelGroupType> _levelGroupType;
    LevelSaveDataInfo _levelSaveData;
    engine::Color _boxColor, _selectedBoxColor, _outlineColor, _selectedOutlineColor, _lockedColor;
    std::shared_ptr<LevelSubGroupData> _levelSubGroupData;
    float _delayLoadLevelTime = 0.0f;  // seconds
    State _state = State::Locked;
    bool _lastPlayed = false;
    bool _loading = false;
};

}  // namespace Kestrune
