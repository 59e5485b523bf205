/*
 * Answers questions about one level group by combining its save file, the level catalogue and, for
 * the VIP group, the settings. Reads work before the save data is open and then give defaults: an
 * empty record, level 1, no stars. Writing opens the save data first, so a record is not dropped.
 */
#include "flow/LevelGroupType.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/platform/GamesServiceClient.h"
#include "flow/LevelOrder.h"
#include "progression/GameSettings.h"
#include "services/GooglePlayManager.h"

namespace Kestrune {

void LevelGroupType::LoadSaveData() {
    // Opened once only; a second call keeps the object in use, along with what it holds.
    if (!_levelSaveData) _levelSaveData = std::make_unique<LevelSaveData>(groupName);
}

LevelSaveDataInfo LevelGroupType::GetLevelData(int index) const {
    return _levelSaveData ? _levelSaveData->GetLevelInfo(index) : LevelSaveDataInfo{};
}

void LevelGroupType::SetLevelData(int index, LevelSaveDataInfo info) {
    LoadSaveData();
    _levelSaveData->SetLevelInfo(index, info);
}

int LevelGroupType::GetCurrentLevel() const {
    if (groupName == VIP_GROUP_NAME) {
        const GameSettings* settings = GameSettings::Instance();
        return settings ? settings->vipCurrentLevel : 1;
    }
    return _levelSaveData ? _levelSaveData->GetCurrentLevel() : 1;
}

int LevelGroupType::GetLevelCount() const {
    return LevelOrder::GetLevelCount(groupName);
}

int LevelGroupType::GetEarnedStarCount() const {
    return _levelSaveData ? _levelSaveData->GetEarnedStarCount() : 0;
}

void LevelGroupType::PostToLeaderboard() {
    const int stars = GetEarnedStarCount();
    // Since `_highestScore` starts at 0, a group without stars is not posted. After 12 has been
    // posted, another 12 is skipped and 13 goes out.
    if (!GooglePlayManager::IsSignedIn() || stars <= _highestScore) return;
    engine::GamesServiceClient::Current().ReportScore(stars, googlePlayLeaderboard, [](bool) {});
    _highestScore = stars;
}

KESTRUNE_REGISTER_TYPE(LevelGroupType, engine::Asset) {
    type.Field("groupName", &LevelGroupType::groupName)
        .Field("localizedKey", &LevelGroupType::localizedKey)
        .Field("starsToUnlock", &LevelGroupType::starsToUnlock)
        .Field("googlePlayLeaderboard", &LevelGroupType::googlePlayLeaderboard)
        .Field("iOSLeaderboard", &LevelGroupType::iOSLeaderboard);
}

}  // namespace Kestrune
