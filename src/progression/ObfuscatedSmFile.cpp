/*
 * Keeps typed values as records under hashed keys and moves them between memory and disk.
 * Construction loads the records from the data file, or else from the temporary or backup copy.
 * Getters ask a cache per type first; setters change cache and records and raise _dirty. Save
 * turns the records into bytes, passes the replaced bytes to Write as the backup and then the new
 * ones as the data, and Written takes in each outcome, raising _dirty again when the data write
 * failed. Floats, unsigned numbers and booleans travel the int path, dates the long path.
 */
#include "progression/ObfuscatedSmFile.h"

#include <bit>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "progression/TamberHash.h"

namespace Kestrune {

ObfuscatedSmFile::ObfuscatedSmFile(const std::string& name)
    : ObfuscatedSmFile(name, engine::DataFolder::Path(), engine::FileSystem::Native(),
                       &engine::SaveWriter::Shared()) {}

ObfuscatedSmFile::ObfuscatedSmFile(const std::string& name, const std::string& folder, engine::FileSystem& fs,
                                   engine::SaveWriter* writer)
    : _fs(&fs),
      _folder(folder),
      _filePath(folder + "/" + DataFileName(name)),
      _tempPath(folder + "/" + TempFileName(name)),
      _backupPath(folder + "/" + BackupFileName(name)),
      _writer(writer),
      _maskRandom(std::random_device{}()) {
    // A save of this file still queued (by an earlier instance) lands first.
    if (_writer) {
        _writer->WaitFor(_filePath);
        _writer->WaitFor(_backupPath);
    }
    Load();
}

// The callbacks queued by Write capture this object, so it has to outlive its queued writes.
ObfuscatedSmFile::~ObfuscatedSmFile() {
    WaitUntilWritten();
}

// With nothing pending this returns the outcome of the last data write at once. A failed backup
// does not count, because Written never lets it touch _lastWriteFailed.
bool ObfuscatedSmFile::WaitUntilWritten() {
    if (_writer && _pendingWrites > 0) {
        _writer->WaitFor(_filePath);
        _writer->WaitFor(_backupPath);
    }
    return !_lastWriteFailed;
}

std::string ObfuscatedSmFile::DataFileName(const std::string& name) {
    return TamberHash::GetHash(name) + ".dat";
}
std::string ObfuscatedSmFile::TempFileName(const std::string& name) {
    return TamberHash::GetHash(name) + "_temp.dat";
}
std::string ObfuscatedSmFile::BackupFileName(const std::string& name) {
    return TamberHash::GetHash(name) + "_backup.dat";
}

// On success the raw bytes are kept in _soundBytes, whichever of the three files they came from,
// so the next Save can turn them into the backup. digestOnly tells a file that parsed in full but
// has the wrong digest from one that could not be read or parsed. Use data only when this returns
// true; a failed read may leave part of a file in it.
bool ObfuscatedSmFile::ReadFile(const std::string& path, SaveFileData& data, std::string& problem,
                                bool& digestOnly) {
    std::string bytes;
    digestOnly = false;
    if (!_fs->ReadAll(path, bytes, problem)) return false;
    const SaveReadResult result = SaveFileFormat::Read(bytes, data);
    if (result.Ok()) {
        _soundBytes = std::move(bytes);
        return true;
    }
    digestOnly = result.status == SaveReadResult::DIGEST_MISMATCH;
    problem = result.message;
    return false;
}

// Tries the data file, the temporary file and the backup in that order and stops at the first
// sound one. Values that came from either fallback are marked dirty, because the data file itself
// is then missing or damaged.
void ObfuscatedSmFile::Load() {
    SaveFileData data;
    std::string problem;
    bool digestOnly = false;
    const bool haveData = _fs->Exists(_filePath);
    if (haveData) {
        if (ReadFile(_filePath, data, problem, digestOnly)) {
            _intValues = std::move(data.ints);
            _stringValues = std::move(data.strings);
            return;
        }
        // Moved aside before anything can save over it: the player's progress
        // may still be read out of it by hand.
        const std::string aside = _filePath + ".damaged";
        std::string renameProblem;
        const bool kept = _fs->Rename(_filePath, aside, renameProblem);
        const std::string where = kept ? "kept as " + aside : "it could not be moved aside: " + renameProblem;
        if (digestOnly) {
            engine::Log::Error("Corrupt file: " + _filePath + " (its digest does not match); " + where);
        } else {
            engine::Log::Error("Corrupt File: " + _filePath + "\nMessage: " + problem + "\n" + where);
        }
    }
    // A save that was cut off after its temporary file was complete (or a data
    // file damaged since) must not cost the player their progress.
    if (_fs->Exists(_tempPath)) {
        std::string tempProblem;
        if (ReadFile(_tempPath, data, tempProblem, digestOnly)) {
            engine::Log::Warning("Loaded " + _tempPath + " in place of the " +
                                 std::string(haveData ? "damaged " : "missing ") + _filePath +
                                 ": the last save did not finish");
            _intValues = std::move(data.ints);
            _stringValues = std::move(data.strings);
            _dirty = true;  // so the next Save puts a sound data file back
            return;
        }
        engine::Log::Warning("Ignored the unfinished temporary file " + _tempPath + ": " + tempProblem);
    }
    if (_fs->Exists(_backupPath)) {
        std::string backupProblem;
        if (ReadFile(_backupPath, data, backupProblem, digestOnly)) {
            engine::Log::Warning("Recovered " + _filePath + " from its last good copy " + _backupPath);
            _intValues = std::move(data.ints);
            _stringValues = std::move(data.strings);
            _dirty = true;
            return;
        }
        engine::Log::Error("The last good copy " + _backupPath + " cannot be read either: " + backupProblem);
    }
    // Nothing readable was found, so the file starts empty. _dirty stays false, and Save writes
    // nothing until a value is set.
    Clear();
}

// Caches and records have to be emptied together: a value left in a cache would still be returned
// by its getter after its record had gone.
void ObfuscatedSmFile::Clear() {
    _loadedInts.clear();
    _loadedLongs.clear();
    _loadedStrings.clear();
    _intValues.Clear();
    _stringValues.Clear();
}

bool ObfuscatedSmFile::Save() {
    if (!_dirty) return true;
    SaveFileData data;
    data.version = versionNumber;
    data.savedAt = engine::Clock::Current().UtcTicks();
    data.ints = _intValues;
    data.strings = _stringValues;
    // The file about to be replaced was sound: it becomes the last good copy,
    // for the day the new one is damaged on disk. Behind queued writes, the
    // file it replaces is the last of them.
    const std::string replaced = _pendingWrites > 0 ? _queuedBytes : _soundBytes;
    // Empty bytes mean that no sound file is known yet, as before the very first save, so there is
    // nothing to copy. Bytes equal to _backedUp were already handed over as the backup and need no
    // second write.
    if (!replaced.empty() && _backedUp != replaced) {
        // Set before the write, because without a writer a failure clears it again inside the
        // Write call.
        _backedUp = replaced;
        Write(_backupPath, _backupPath + ".temp", replaced, false);
    }
    // Lowered before the write for the same reason: Written may raise it again before Write
    // returns, and lowering it afterwards would lose the retry.
    _dirty = false;
    _queuedBytes = SaveFileFormat::Write(data);
    Write(_filePath, _tempPath, _queuedBytes, true);
    return _writer || !_lastWriteFailed;
}

// Both ways of writing end in Written, so the bookkeeping is the same with and without a writer;
// only the moment differs. isData separates the data file from its backup.
void ObfuscatedSmFile::Write(const std::string& path, const std::string& tempPath, std::string bytes,
                             bool isData) {
    ++_pendingWrites;
    if (_writer) {
        // The bytes travel with the job and come back with its outcome.
        auto shared = std::make_shared<std::string>(bytes);
        // The copy in shared must exist before this call, since bytes is moved into the queue here
        // and Written still needs the text to remember it as the last sound file.
        _writer->Queue(*_fs, path, tempPath, std::move(bytes),
                       [this, isData, shared](const engine::SaveWriter::Outcome& outcome) {
                           Written(isData, std::move(*shared), outcome);
                       });
        return;
    }
    engine::SaveWriter::Outcome outcome;
    if (!engine::WriteFileAtomic(*_fs, path, tempPath, bytes, outcome.error)) {
        outcome.result = engine::SaveWriter::Result::Failed;
        outcome.previousKept = _fs->Exists(path);
    }
    Written(isData, std::move(bytes), outcome);
}

// Counts the write as done before anything else, so that a superseded one also leaves
// _pendingWrites. If it did not, Save would go on taking _queuedBytes for the file on disk.
void ObfuscatedSmFile::Written(bool isData, std::string bytes, const engine::SaveWriter::Outcome& outcome) {
    --_pendingWrites;
    using Result = engine::SaveWriter::Result;
    if (outcome.result == Result::Superseded) return;  // a newer write of the same file follows
    const bool failed = outcome.result == Result::Failed;
    if (!isData) {
        if (failed) {
            _backedUp.clear();  // tried again with the next save
            engine::Log::Warning("Could not keep a copy of " + _filePath + " in " + _backupPath + ": " +
                                 outcome.error);
        }
        // A missing backup does not make the save itself fail, so neither _dirty nor
        // _lastWriteFailed changes.
        return;
    }
    _lastWriteFailed = failed;
    // Success does not lower _dirty: a value may have been set after these bytes were queued, and
    // it still has to be saved.
    if (!failed) {
        _soundBytes = std::move(bytes);
        return;
    }
    _dirty = true;
    engine::Log::Error("Could not save " + _filePath + ": " + outcome.error +
                       (outcome.previousKept
                            ? " (the previous file is kept and the save is tried again next time)"
                            : " (the save is tried again next time)"));
}

// Undoes the mask with a second XOR: 5 stored under mask 3 is kept as 6, and 6 ^ 3 gives 5 again.
// A value without its mask cannot be unmasked and counts as not stored.
int32_t ObfuscatedSmFile::GetIntValue(const std::string& key, int32_t returnDefault) {
    const int32_t* value = _intValues.Find(TamberHash::GetHash(key));
    if (!value) return returnDefault;
    const int32_t* mask = _intValues.Find(TamberHash::GetHash(key + MASK_SUFFIX));
    if (!mask) return returnDefault;
    return *value ^ *mask;
}

// Draws a new mask for each write, so the same number is usually stored differently the next time.
// The mask lives in the same records under the key plus MASK_SUFFIX, so no other integer key may
// have that name.
void ObfuscatedSmFile::SetIntValue(const std::string& key, int32_t val) {
    const int32_t mask = std::uniform_int_distribution<int32_t>(0, MASK_LIMIT - 1)(_maskRandom);
    _intValues.Set(TamberHash::GetHash(key), val ^ mask);
    _intValues.Set(TamberHash::GetHash(key + MASK_SUFFIX), mask);
    _dirty = true;
}

// A stored empty string is a value and comes back as such; the default is used only when the key
// has no record.
std::optional<std::string> ObfuscatedSmFile::GetStringValue(const std::string& key,
                                                            const std::optional<std::string>& returnDefault) {
    const std::string* value = _stringValues.Find(TamberHash::GetHash(key));
    return value ? std::optional<std::string>(*value) : returnDefault;
}

// Only the key is hashed here; the text itself is stored as it is, without a mask.
void ObfuscatedSmFile::SetStringValue(const std::string& key, const std::string& val) {
    _stringValues.Set(TamberHash::GetHash(key), val);
    _dirty = true;
}

// Caches the answer even when it is the default, so the first default given for a missing key is
// returned until the key is set or Clear is called.
int32_t ObfuscatedSmFile::GetInt(const std::string& key, int32_t returnDefault) {
    if (auto it = _loadedInts.find(key); it != _loadedInts.end()) return it->second;
    const int32_t value = GetIntValue(key, returnDefault);
    _loadedInts[key] = value;
    return value;
}

void ObfuscatedSmFile::SetInt(const std::string& key, int32_t val) {
    // An unchanged value returns early, which spares a new mask and keeps _dirty from causing a
    // needless save.
    if (auto it = _loadedInts.find(key); it != _loadedInts.end() && it->second == val) return;
    SetIntValue(key, val);
    _loadedInts[key] = val;
}

// Reads the two halves past the int cache and joins them, each half falling back on its own part
// of the default.
int64_t ObfuscatedSmFile::GetLong(const std::string& key, int64_t returnDefault) {
    if (auto it = _loadedLongs.find(key); it != _loadedLongs.end()) return it->second;
    const auto low = GetIntValue(key + LOW_HALF_SUFFIX, static_cast<int32_t>(returnDefault & 0xffffffff));
    const auto high = GetIntValue(key + HIGH_HALF_SUFFIX, static_cast<int32_t>(returnDefault >> 32));
    // The low half goes through uint32_t to stop sign extension. 4294967295 is stored as low -1
    // and high 0; widened directly, that -1 would fill the upper 32 bits with ones as well.
    const auto value = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                            static_cast<uint32_t>(low));
    _loadedLongs[key] = value;
    return value;
}

// Splits the value over two masked integers: 4294967298 becomes low 2 and high 1.
void ObfuscatedSmFile::SetLong(const std::string& key, int64_t val) {
    if (auto it = _loadedLongs.find(key); it != _loadedLongs.end() && it->second == val) return;
    SetIntValue(key + LOW_HALF_SUFFIX, static_cast<int32_t>(val & 0xffffffff));
    SetIntValue(key + HIGH_HALF_SUFFIX, static_cast<int32_t>(val >> 32));
    _loadedLongs[key] = val;
}

// Stores the bit pattern and not a rounded number, so 1.0f is kept as the integer 1065353216 and
// comes back exactly. The int cache is shared, so a key read as another type yields the same raw
// bits.
float ObfuscatedSmFile::GetFloat(const std::string& key, float returnDefault) {
    return std::bit_cast<float>(GetInt(key, std::bit_cast<int32_t>(returnDefault)));
}
void ObfuscatedSmFile::SetFloat(const std::string& key, float val) {
    SetInt(key, std::bit_cast<int32_t>(val));
}

// Values above the signed range keep their bits: 4294967295 is held as -1.
uint32_t ObfuscatedSmFile::GetUInt(const std::string& key, uint32_t returnDefault) {
    return std::bit_cast<uint32_t>(GetInt(key, std::bit_cast<int32_t>(returnDefault)));
}
void ObfuscatedSmFile::SetUInt(const std::string& key, uint32_t val) {
    SetInt(key, std::bit_cast<int32_t>(val));
}

// Only 1 counts as true; another stored number, such as 2, reads as false.
bool ObfuscatedSmFile::GetBool(const std::string& key, bool returnDefault) {
    return GetInt(key, returnDefault ? 1 : 0) == 1;
}
void ObfuscatedSmFile::SetBool(const std::string& key, bool val) {
    SetInt(key, val ? 1 : 0);
}

engine::DateTime ObfuscatedSmFile::GetDateTime(const std::string& key, engine::DateTime returnDefault) {
    // Asks with 0 and not with the caller's default, so the cache holds 0 for a missing date and
    // each call may bring its own default. A stored date of 0 ticks therefore reads as not set.
    const int64_t ticks = GetLong(key, 0);
    if (ticks == 0) return returnDefault;
    if (!engine::DateTime::IsValidTicks(ticks)) {
        engine::Log::Error("Save file " + _filePath + ": '" + key + "' holds " + std::to_string(ticks) +
                           " ticks, outside the calendar; using the default date");
        return returnDefault;
    }
    return engine::DateTime(ticks);
}

void ObfuscatedSmFile::SetDateTime(const std::string& key, engine::DateTime val) {
    SetLong(key, val.Ticks());
}

// The cache holds optionals, so a missing string with a null default is remembered too.
std::optional<std::string> ObfuscatedSmFile::GetString(const std::string& key,
                                                       const std::optional<std::string>& returnDefault) {
    if (auto it = _loadedStrings.find(key); it != _loadedStrings.end()) return it->second;
    auto value = GetStringValue(key, returnDefault);
    _loadedStrings[key] = value;
    return value;
}

void ObfuscatedSmFile::SetString(const std::string& key, const std::string& val) {
    // The file holds UTF-8 only; a reader would decode bad bytes this way anyway.
    std::string text = SaveFileFormat::ToValidUtf8(val);
    // Compares the repaired text, which is also what the cache holds, so setting the same
    // malformed input twice changes nothing the second time.
    if (auto it = _loadedStrings.find(key); it != _loadedStrings.end() && it->second == text) return;
    SetStringValue(key, text);
    _loadedStrings[key] = std::move(text);
}

}  // namespace Kestrune
