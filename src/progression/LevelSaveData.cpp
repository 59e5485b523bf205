/*
 * Keeps one record per level of a group as JSON text inside that group's save file. The
 * constructor reads the text and falls back to a fresh record sized by LevelOrder; SetLevelInfo
 * changes a record and saves at once, while the getters work from memory.
 */
#include "progression/LevelSaveData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "flow/LevelOrder.h"
#include "progression/FileManager.h"

namespace Kestrune {

std::string LevelSaveDataSerializable::ToJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& info : levelInfo) levels.push_back({{"s", info.s}});
    nlohmann::ordered_json j = {{"groupName", groupName}, {"levelInfo", std::move(levels)}};
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LevelSaveDataSerializable::ReadOver(const std::string& json) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // returns false.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return false;
    if (auto it = j.find("groupName"); it != j.end() && it->is_string()) groupName = it->get<std::string>();
    if (auto it = j.find("levelInfo"); it != j.end() && it->is_array()) {
        // Old records are dropped first, so an entry without an integer "s" keeps the default but
        // still holds its position.
        levelInfo.assign(it->size(), LevelSaveDataInfo{});
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& entry = (*it)[i];
            if (entry.is_object() && entry.contains("s") && entry["s"].is_number_integer()) {
                levelInfo[i].s = entry["s"].get<int32_t>();
            }
        }
    }
    return true;
}

LevelSaveData::LevelSaveData(const std::string& levelGroupName)
    : _levelGroupName(levelGroupName),
      _fileName(levelGroupName + "Data"),
      _saveFile(FileManager::GetSaveFile(_fileName)),
      _levelData(GetLevelCount()) {
    // Absent or empty text skips parsing, so a new group logs no error.
    const std::string stored = _saveFile->GetString(SAVE_KEY, std::nullopt).value_or("");
    if (!stored.empty() && !_levelData.ReadOver(stored)) {
        engine::Log::Error("Level records of '" + _levelGroupName +
                           "' are not valid JSON; starting the group afresh");
    }
    // No JSON yet, unreadable JSON, or another group's text: a fresh record.
    if (_levelData.groupName != _levelGroupName) _levelData = LevelSaveDataSerializable(GetLevelCount());
}

LevelSaveDataInfo LevelSaveData::GetLevelInfo(int index) const {
    // An index outside the stored records gives a default record, which covers levels added since
    // the last save.
    if (index < 0 || index >= static_cast<int>(_levelData.levelInfo.size())) return {};
    return _levelData.levelInfo[static_cast<size_t>(index)];
}

void LevelSaveData::SetLevelInfo(int index, LevelSaveDataInfo info) {
    if (index < 0) return;
    if (index >= static_cast<int>(_levelData.levelInfo.size())) {
        // The group gained levels in an update: grow to the catalogue's count.
        const int n = GetLevelCount();
        // An index beyond the catalogue is dropped and nothing is saved.
        if (index >= n) return;
        _levelData.levelInfo.resize(static_cast<size_t>(n));
    }
    _levelData.levelInfo[static_cast<size_t>(index)] = info;
    Save();
}

int LevelSaveData::GetLevelCount() const {
    return LevelOrder::GetLevelCount(_levelGroupName);
}

int LevelSaveData::GetCurrentLevel() const {
    const auto& levels = _levelData.levelInfo;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Returns a 1-based number: values 3, 2, 0, 1 give level 3. With no zero left it returns
        // the last level, and with no records 0.
        if (levels[i].s == 0) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(levels.size());
}

int LevelSaveData::GetEarnedStarCount() const {
    int stars = 0;
    for (const auto& info : _levelData.levelInfo) {
        if (info.s > 0) stars += info.s;
    }
    return stars;
}

void LevelSaveData::Save() {
    // The constructor discards a record whose name differs from the group's, so the name must be
    // set before writing.
    _levelData.groupName = _levelGroupName;
    _saveFile->SetString(SAVE_KEY, _levelData.ToJson());
    _saveFile->Save();
}

}  // namespace Kestrune
