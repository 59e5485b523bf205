#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "progression/SaveFile.h"

namespace Kestrune {

// The result of one level: 0 not completed, 1-3 stars, -1 won with the level skip.
struct LevelSaveDataInfo {
    int32_t s = 0;
};

struct LevelSaveDataSerializable {
    std::string groupName;
    std::vector<LevelSaveDataInfo> levelInfo;  // index = level number - 1

    LevelSaveDataSerializable() = default;
    explicit LevelSaveDataSerializable(int initialSize)
        : levelInfo(static_cast<size_t>(std::max(initialSize, 0))) {}
    // {"groupName":"...","levelInfo":[{"s":3},...]}, no white space.
    std::string ToJson() const;
    // Members present in `json` replace this record's; false when it is not a JSON object.
    bool ReadOver(const std::string& json);
};

// The star records of one level group, kept as JSON under "LevelData" in the
// group's own save file (group name + "Data"). Saved on every change.
class LevelSaveData {
public:
    static constexpr const char* SAVE_KEY = "LevelData";

    explicit LevelSaveData(const std::string& levelGroupName);

    LevelSaveDataInfo GetLevelInfo(int index) const;
    void SetLevelInfo(int index, LevelSaveDataInfo info);
    int GetLevelCount() const;
    int GetCurrentLevel() const;
    int GetEarnedStarCount() const;
    void Save();

private:
    std::string _levelGroupName;
    std::string _fileName;
    std::unique_ptr<SaveFile> _saveFile;
    LevelSaveDataSerializable _levelData;
};

}  // namespace Kestrune
