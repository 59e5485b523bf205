#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "progression/LevelSaveData.h"

namespace Kestrune {

// One group of levels (a world). Its star records live in its own save file,
// opened when the asset loads. "VIP" takes its current level from the settings.
class LevelGroupType : public engine::Asset {
public:
    static constexpr const char* VIP_GROUP_NAME = "VIP";
    static constexpr const char* BALLOON_GROUP_NAME = "Balloon";

    std::string groupName;
    std::string localizedKey;
    int starsToUnlock = 0;  // total stars over all groups that open this one
    std::string googlePlayLeaderboard;
    std::string iOSLeaderboard;  // the other mobile platform; unused here

    void OnAfterLoad() override { LoadSaveData(); }
    void LoadSaveData();

    LevelSaveDataInfo GetLevelData(int index) const;
    void SetLevelData(int index, LevelSaveDataInfo info);
    int GetCurrentLevel() const;
    int GetLevelCount() const;
    int GetEarnedStarCount() const;
    // Posts the group's stars when signed in and above what this launch posted already.
    void PostToLeaderboard();

private:
    std::unique_ptr<LevelSaveData> _levelSaveData;
    int _highestScore = 0;  // highest star count posted since launch
};

}  // namespace Kestrune
