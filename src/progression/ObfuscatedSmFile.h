#pragma once

#include <random>
#include <string>
#include <unordered_map>

#include "engine/platform/FileSystem.h"
#include "engine/platform/SaveWriter.h"
#include "progression/SaveFile.h"
#include "progression/SaveFileFormat.h"

namespace Kestrune {

// A save file whose keys are stored only as MD5 digests and whose integers are
// XOR-masked with a random mask kept beside them; a digest over the values
// detects damage and hand edits. See SaveFileFormat.h for the bytes.
//
// Files live at <folder>/<hash(name)>.dat and are written through
// <hash(name)>_temp.dat; the file it replaces is kept as <hash(name)>_backup.dat,
// read when the data file is found damaged. One instance per logical name per run: two would
// each write their own view over the other.
//
// Given a writer, Save only queues the bytes and the writer's thread puts them
// on disk; a failure is logged when the writer reports it and the values are
// marked unsaved again, so the next Save tries once more. Without one, Save
// writes before it returns (the tools that write a file once).
class ObfuscatedSmFile : public SaveFile {
public:
    static constexpr const char* MASK_SUFFIX = "_mk";
    static constexpr const char* LOW_HALF_SUFFIX = "_i0";
    static constexpr const char* HIGH_HALF_SUFFIX = "_i1";
    static constexpr int32_t MASK_LIMIT = 0x7fffffff;  // masks are drawn from [0, MASK_LIMIT)

    // Loads the file of `name` from the data folder at once.
    // Loads the file of `name` from the data folder at once; saves go through the shared writer.
    explicit ObfuscatedSmFile(const std::string& name);
    ObfuscatedSmFile(const std::string& name, const std::string& folder, engine::FileSystem& fs,
                     engine::SaveWriter* writer = nullptr);
    ~ObfuscatedSmFile() override;  // waits for its queued writes
    ObfuscatedSmFile(const ObfuscatedSmFile&) = delete;
    ObfuscatedSmFile& operator=(const ObfuscatedSmFile&) = delete;

    static std::string DataFileName(const std::string& name);  // "<hash>.dat"
    static std::string TempFileName(const std::string& name);  // "<hash>_temp.dat"
    // The file as it was before the last save: "<hash>_backup.dat".
    static std::string BackupFileName(const std::string& name);

    int32_t versionNumber = 0;

    // Queued (with a writer): true once the bytes are queued. At once: false when the write failed.
    bool Save() override;
    // Blocks until the writes this file queued are on disk; false when the last one failed.
    bool WaitUntilWritten();
    std::optional<std::string> GetString(const std::string& key,
                                         const std::optional<std::string>& returnDefault) override;
    void SetString(const std::string& key, const std::string& val) override;
    int32_t GetInt(const std::string& key, int32_t returnDefault) override;
    void SetInt(const std::string& key, int32_t val) override;
    int64_t GetLong(const std::string& key, int64_t returnDefault) override;
    void SetLong(const std::string& key, int64_t val) override;
    float GetFloat(const std::string& key, float returnDefault) override;
    void SetFloat(const std::string& key, float val) override;
    uint32_t GetUInt(const std::string& key, uint32_t returnDefault) override;
    void SetUInt(const std::string& key, uint32_t val) override;
    bool GetBool(const std::string& key, bool returnDefault) override;
    void SetBool(const std::string& key, bool val) override;
    engine::DateTime GetDateTime(const std::string& key, engine::DateTime returnDefault) override;
    void SetDateTime(const std::string& key, engine::DateTime val) override;

    // Forgets every value and record; does not mark the file changed.
    void Clear();

    const std::string& FilePath() const { return _filePath; }
    const std::string& TempPath() const { return _tempPath; }
    const std::string& BackupPath() const { return _backupPath; }
    bool IsDirty() const { return _dirty; }

private:
    void Load();
    // True when `path` held a sound file, which is then in `data`; else `problem` says why.
    bool ReadFile(const std::string& path, SaveFileData& data, std::string& problem, bool& digestOnly);
    int32_t GetIntValue(const std::string& key, int32_t returnDefault);
    void SetIntValue(const std::string& key, int32_t val);
    std::optional<std::string> GetStringValue(const std::string& key,
                                              const std::optional<std::string>& returnDefault);
    void SetStringValue(const std::string& key, const std::string& val);
    void Write(const std::string& path, const std::string& tempPath, std::string bytes, bool isData);
    void Written(bool isData, std::string bytes, const engine::SaveWriter::Outcome& outcome);

    engine::FileSystem* _fs;
    std::string _folder;
    std::string _filePath;
    std::string _tempPath;
    std::string _backupPath;
    // The bytes of the data file when they are known sound (read or written by
    // this run), and those the backup was last written with.
    std::string _soundBytes;
    std::string _backedUp;
    engine::SaveWriter* _writer;
    // What the data file will hold once the queued writes are done, and how many are queued.
    std::string _queuedBytes;
    int _pendingWrites = 0;
    bool _lastWriteFailed = false;
    bool _dirty = false;
    std::unordered_map<std::string, int32_t> _loadedInts;
    std::unordered_map<std::string, int64_t> _loadedLongs;
    std::unordered_map<std::string, std::optional<std::string>> _loadedStrings;
    SaveRecords<int32_t> _intValues;
    SaveRecords<std::string> _stringValues;
    // Masks need no secrecy, only variety; a generator of their own keeps saves
    // from shifting the game's seeded random sequence.
    std::minstd_rand _maskRandom;
};

}  // namespace Kestrune
