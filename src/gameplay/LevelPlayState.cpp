/*
 * Keeps the shot and star budgets of the level in play and decides when it is won or lost.
 * InitForLevel fills the counters and notes how many zombies are registered. UseBullet then counts
 * the three budgets down together, and the two checks weigh them against the zombies left in the
 * runtime set. A win is settled against the stored stars, and it rules out a loss until the next
 * InitForLevel.
 */
#include "gameplay/LevelPlayState.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "flow/GameManager.h"
#include "flow/LevelCompletePlacement.h"
#include "flow/LevelGroupType.h"
#include "flow/LevelSubGroupData.h"
#include "foundation/VoidEvent.h"
#include "gameplay/ZombieRuntimeSet.h"
#include "services/AchievementManager.h"

namespace Kestrune {

LevelPlayState* LevelPlayState::Instance() {
    if (!_instance) {
        if (engine::ResourceStore* store = engine::ResourceStore::Current()) {
            _instance = store->Load<LevelPlayState>(RESOURCE_PATH);
        }
    }
    return _instance.get();
}

void LevelPlayState::InitForLevel(std::shared_ptr<LevelSubGroupData> levelSubGroupData, int startShots,
                                  int star3Shots, int star2Shots) {
    _levelSubGroupData = std::move(levelSubGroupData);
    _currentShotCount = _startShotCount = startShots;
    _currentStar3Count = star3Shots;
    _currentStar2Count = star2Shots;
    _levelWon = false;
    _skipUsed = false;
    // The zombies must be in the set by now: the kill totals reported at a win and at a loss both
    // start from this number.
    _startZombieCount = RegisteredZombies();
}

void LevelPlayState::UseBullet() {
    --_currentShotCount;
    --_currentStar3Count;
    --_currentStar2Count;
    if (_currentShotCount <= 0 && gameEventOutOfAmmo) gameEventOutOfAmmo->Raise();
}

int LevelPlayState::GetStarCount() const {
    if (_skipUsed) return -1;
    // With a three-star budget of 2, the second shot leaves 0 and still earns three; the third
    // leaves -1 and falls to the next test.
    if (_currentStar3Count >= 0) return 3;
    if (_currentStar2Count >= 0) return 2;
    return 1;
}

void LevelPlayState::SkipUsed() {
    if (LevelPlayState* state = Instance()) state->_skipUsed = true;
}

LevelGroupType* LevelPlayState::CurrentLevelGroupType() const {
    return _levelSubGroupData ? _levelSubGroupData->levelGroup.get() : nullptr;
}

int LevelPlayState::RegisteredZombies() const {
    return zombieRuntimeSet ? static_cast<int>(zombieRuntimeSet->Items.size()) : 0;
}

bool LevelPlayState::CheckForWin() {
    if (!zombieRuntimeSet || !zombieRuntimeSet->Items.empty()) return false;
    _levelWon = true;

    LevelGroupType* group = CurrentLevelGroupType();
    const int index = GameManager::CurrentLevelNumber() - 1;
    const int previous = group ? group->GetLevelData(index).s : 0;
    // Read before SetLevelData replaces it, so StartLevelStars() tells what was held before this
    // win.
    _startLevelStars = previous;
    if (!_recordsKept) {
        if (gameEventLevelWin) gameEventLevelWin->Raise();
        return true;
    }

    int result = -1;
    if (!_skipUsed) {
        result = GetStarCount();
        if (previous >= result) {
            // No better than the record: nothing is saved.
            if (gameEventLevelWin) gameEventLevelWin->Raise();
            AchievementManager::IncrementAllZombieKills(_startZombieCount);
            return true;
        }
    }
    // A skip always overwrites the record with -1.
    if (LevelCompletePlacement* placement = LevelCompletePlacement::instance()) {
        // Passes the change in stars, not the total: 3 now against 1 before gives 2, and a skip
        // over a record of 2 gives -3.
        placement->LevelCompleteBeforeSavingStars(result - previous);
    }
    if (group) {
        group->SetLevelData(index, {GetStarCount()});
        group->PostToLeaderboard();
    } else {
        engine::Log::Warning("Level won outside any level group: the result is not saved");
    }
    if (gameEventLevelWin) gameEventLevelWin->Raise();
    AchievementManager::IncrementAllZombieKills(_startZombieCount);
    return true;
}

bool LevelPlayState::CheckForLose(bool isBulletActive) {
    // A bullet still in flight may yet kill the last zombie, so the loss waits for it.
    if (_levelWon || _currentShotCount > 0 || isBulletActive) return false;
    if (gameEventLoseLose) gameEventLoseLose->Raise();
    // Only the zombies killed in this attempt count.
    if (_recordsKept) AchievementManager::IncrementAllZombieKills(_startZombieCount - RegisteredZombies());
    return true;
}

// The counters stay out, since InitForLevel sets them for each level.
KESTRUNE_REGISTER_TYPE(LevelPlayState, engine::Asset) {
    type.Field("gameEventOutOfAmmo", &LevelPlayState::gameEventOutOfAmmo)
        .Field("gameEventLevelWin", &LevelPlayState::gameEventLevelWin)
        .Field("gameEventLoseLose", &LevelPlayState::gameEventLoseLose)
        .Field("zombieRuntimeSet", &LevelPlayState::zombieRuntimeSet)
        .Method("UseBullet", &LevelPlayState::UseBullet);
}

}  // namespace Kestrune
