/*
 * Keeps preferences in memory as one JSON object with a section per kind and writes it to a file
 * through a SaveWriter. The constructor loads the file or starts empty, setters go through Put,
 * which marks real changes, and Save asks the writer to call QueueWrite. A failed write is
 * remembered in a flag shared with the write's callback, so the next Save tries again. All three
 * sections must exist at all times, because the getters index them without checking.
 */
#include "engine/platform/JsonPreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

constexpr const char* KINDS[] = {"ints", "floats", "strings"};

nlohmann::json Empty() {
    return {{"ints", nlohmann::json::object()},
            {"floats", nlohmann::json::object()},
            {"strings", nlohmann::json::object()}};
}

// Guards what the getters rely on: three sections, each holding values of its own kind. Text that
// does not parse arrives as a discarded value, which is no object and so fails the first test.
// Floats may be whole numbers, since get<float> converts them.
bool WellFormed(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    for (const char* kind : KINDS) {
        if (!j.contains(kind) || !j[kind].is_object()) return false;
    }
    for (const auto& [k, v] : j["ints"].items())
        if (!v.is_number_integer()) return false;
    for (const auto& [k, v] : j["floats"].items())
        if (!v.is_number()) return false;
    for (const auto& [k, v] : j["strings"].items())
        if (!v.is_string()) return false;
    return true;
}

// Holds the one slot that Current and Set share. After Set with a null pointer, the next Current
// builds the default store again.
std::shared_ptr<PreferenceStore>& Installed() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& PreferenceStore::Current() {
    if (!Installed())
        Installed() = std::make_shared<JsonPreferenceStore>(DataFolder::File("preferences.json"));
    return *Installed();
}

std::shared_ptr<PreferenceStore> PreferenceStore::Set(std::shared_ptr<PreferenceStore> store) {
    auto previous = Installed();
    Installed() = std::move(store);
    return previous;
}

JsonPreferenceStore::JsonPreferenceStore(std::string path, FileSystem& fs, SaveWriter& writer)
    : _path(std::move(path)), _fs(fs), _writer(writer) {
    _values = Empty();
    // Another store of this file may have a write of it on its way.
    _writer.WaitFor(_path);
    if (!_fs.Exists(_path)) return;
    std::string text, error;
    if (!_fs.ReadAll(_path, text, error, 4u << 20)) {
        Log::Error("Preferences: " + error + "; starting from defaults");
        return;
    }
    // With exceptions turned off, bad text gives a discarded value for WellFormed to reject.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!WellFormed(parsed)) {
        std::string ignored;
        const std::string aside = _path + ".damaged";
        // Moved aside so that the next write to _path does not replace the damaged file.
        _fs.Rename(_path, aside, ignored);
        Log::Error("Preferences: " + _path + " is not a preferences file; kept as " + aside +
                   " and starting from defaults");
        return;
    }
    _values = std::move(parsed);
}

JsonPreferenceStore::~JsonPreferenceStore() {
    // What is asked for is written now: the request holds this store.
    if (_writer.CancelSoon(this) || _dirty || *_writeFailed) QueueWrite();
    _writer.WaitFor(_path);
}

int JsonPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    // Only the section of the asked kind is searched: a key stored as a float gives GetInt its
    // default.
    auto it = _values["ints"].find(key);
    return it == _values["ints"].end() ? defaultValue : it->get<int>();
}
float JsonPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values["floats"].find(key);
    return it == _values["floats"].end() ? defaultValue : it->get<float>();
}
std::string JsonPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values["strings"].find(key);
    return it == _values["strings"].end() ? defaultValue : it->get<std::string>();
}

void JsonPreferenceStore::Put(const char* kind, const std::string& key, nlohmann::json value) {
    // One key holds one value, whatever its kind was before.
    for (const char* k : KINDS) {
        // Comparing as string_view compares the text, not the pointers. After SetInt("volume", 1),
        // SetFloat("volume", 0.5) removes the int here before storing the float.
        if (std::string_view(k) != kind) _dirty |= _values[k].erase(key) > 0;
    }
    auto& slot = _values[kind][key];
    // Storing an equal value leaves the store clean, so Save has nothing to do. A new key starts
    // as null, which differs from any value the setters pass.
    if (slot != value) {
        slot = std::move(value);
        _dirty = true;
    }
}

void JsonPreferenceStore::SetInt(const std::string& key, int value) {
    Put("ints", key, value);
}
void JsonPreferenceStore::SetFloat(const std::string& key, float value) {
    Put("floats", key, value);
}
void JsonPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Put("strings", key, value);
}

bool JsonPreferenceStore::HasKey(const std::string& key) const {
    for (const char* kind : KINDS) {
        if (_values[kind].contains(key)) return true;
    }
    return false;
}

void JsonPreferenceStore::DeleteKey(const std::string& key) {
    for (const char* kind : KINDS) _dirty |= _values[kind].erase(key) > 0;
}

// True means that the write was asked for or not needed, not that it reached the disk; a failure
// shows up later in the log and in _writeFailed.
bool JsonPreferenceStore::Save() {
    if (!_dirty && !*_writeFailed) return true;
    // Cleared when the write is requested. A change made before QueueWrite runs is still included,
    // because the values are dumped there, and it sets _dirty again.
    _dirty = false;
    _writer.QueueSoon(this, [this] { QueueWrite(); });
    return true;
}

void JsonPreferenceStore::QueueWrite() {
    *_writeFailed = false;
    // dump makes the text now, so later changes do not reach this write. The callback holds the
    // shared flag and not `this`, so it does not depend on the store being alive.
    _writer.Queue(_fs, _path, _path + ".tmp", _values.dump(1),
                  [failed = _writeFailed](const SaveWriter::Outcome& outcome) {
                      if (outcome.result != SaveWriter::Result::Failed) return;
                      *failed = true;
                      Log::Error("Preferences: could not save: " + outcome.error);
                  });
}

}  // namespace engine
