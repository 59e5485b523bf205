#pragma once

#include <memory>

#include "engine/assets/Asset.h"

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

class LevelGroupType;
class LevelSubGroupData;
class ZombieRuntimeSet;

// The rules of the level in play: shots left, how many of them still fall
// inside the three- and two-star budgets, the result, and the win and loss
// events. One for the whole game.
class LevelPlayState : public engine::Asset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/LevelPlayState";

    std::shared_ptr<TamberHelper::Events::VoidEvent> gameEventOutOfAmmo;
    std::shared_ptr<TamberHelper::Events::VoidEvent> gameEventLevelWin;
    std::shared_ptr<TamberHelper::Events::VoidEvent> gameEventLoseLose;
    std::shared_ptr<ZombieRuntimeSet> zombieRuntimeSet;

    // Loaded from "Settings/LevelPlayState" on first use; null when missing.
    static LevelPlayState* Instance();
    // Replaces the held instance (null: load again on next use); for tools and tests.
    static void SetInstance(std::shared_ptr<LevelPlayState> state) { _instance = std::move(state); }

    // star3Shots and star2Shots: the most shots that still earn three or two stars.
    void InitForLevel(std::shared_ptr<LevelSubGroupData> levelSubGroupData, int startShots, int star3Shots,
                      int star2Shots);
    // One per trigger release, however many bullets it fires.
    void UseBullet();
    // -1 after a skip, else 3, 2 or 1 from the shots used.
    int GetStarCount() const;
    static void SkipUsed();
    // False while the solver plays its trials: a win or a loss stores no
    // record and counts toward no achievement, since no player played it.
    static void SetRecordsKept(bool kept) { _recordsKept = kept; }

    bool CheckForWin();
    bool CheckForLose(bool isBulletActive);

    int CurrentShotCount() const { return _currentShotCount; }
    int StartShotCount() const { return _startShotCount; }
    int CurrentStar3Count() const { return _currentStar3Count; }
    int CurrentStar2Count() const { return _currentStar2Count; }
    int StartLevelStars() const { return _startLevelStars; }
    LevelGroupType* CurrentLevelGroupType() const;
    bool LevelWon() const { return _levelWon; }

private:
    int RegisteredZombies() const;

    int _startShotCount = 0;
    int _currentShotCount = 0;
    int _currentStar3Count = 0;  // may go negative
    int _currentStar2Count = 0;  // may go negative
    std::shared_ptr<LevelSubGroupData> _levelSubGroupData;
    bool _levelWon = false;
    int _startLevelStars = 0;
    bool _skipUsed = false;
    int _startZombieCount = 0;

    static inline std::shared_ptr<LevelPlayState> _instance;
    static inline bool _recordsKept = true;
};

}  // namespace Kestrune
