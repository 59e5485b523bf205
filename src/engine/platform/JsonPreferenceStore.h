#pragma once

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveWriter.h"

namespace engine {

// Preferences in one JSON file, {"ints": {...}, "floats": {...}, "strings": {...}},
// replaced atomically on every save. A damaged file is moved aside to
// "<file>.damaged" (and named in the log) so nothing in it is lost.
//
// Save hands the file to the save writer, written once at the frame's end
// whatever changed in it: a toggle in a menu never waits for the disk. A
// store opened on a file, or destroyed, waits for the writes of that file.
class JsonPreferenceStore final : public PreferenceStore {
public:
    explicit JsonPreferenceStore(std::string path, FileSystem& fs = FileSystem::Native(),
                                 SaveWriter& writer = SaveWriter::Shared());
    ~JsonPreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // True once the values are handed to the writer; a write that fails is
    // logged, and the next Save tries again.
    bool Save() override;

private:
    void Put(const char* kind, const std::string& key, nlohmann::json value);
    void QueueWrite();

    std::string _path;
    FileSystem& _fs;
    SaveWriter& _writer;
    nlohmann::json _values;
    bool _dirty = false;
    // Set by a failed write, which may be told after this store is gone.
    std::shared_ptr<bool> _writeFailed = std::make_shared<bool>(false);
};

}  // namespace engine
