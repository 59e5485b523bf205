#pragma once

#include <nlohmann/json.hpp>

#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

// Preferences in one JSON file, {"ints": {...}, "floats": {...}, "strings": {...}},
// replaced atomically on every save. A damaged file is moved aside to
// "<file>.damaged" (and named in the log) so nothing in it is lost.
class JsonPreferenceStore final : public PreferenceStore {
public:
    explicit JsonPreferenceStore(std::string path, FileSystem& fs = FileSystem::Native());
    ~JsonPreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool Save() override;

private:
    void Put(const char* kind, const std::string& key, nlohmann::json value);

    std::string _path;
    FileSystem& _fs;
    nlohmann::json _values;
    bool _dirty = false;
};

}  // namespace engine
