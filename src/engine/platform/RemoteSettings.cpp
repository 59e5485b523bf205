/*
 * Loads a JSON settings document on a worker thread and serves typed values from it. Fetch starts
 * the worker, whose Run tries the web address, then the cached copy of an earlier download, then
 * the defaults file. Nothing changes for readers until Poll finds the worker done, joins it,
 * adopts the result and emits fetchCompleted, so Poll has to be called repeatedly after Fetch. The
 * getters fall back to the caller's value when a key is absent or has another type.
 */
#include "engine/platform/RemoteSettings.h"

#include <cstdlib>

#include "engine/assets/ResourceStore.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HttpFetch.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

// 262144 bytes, the limit for the downloaded body as well as for the files read here.
constexpr size_t MAX_DOCUMENT_BYTES = 256u << 10;

std::shared_ptr<RemoteSettings>& Installed() {
    static std::shared_ptr<RemoteSettings> settings;
    return settings;
}

// The parsed document, or why it is not a settings document.
std::optional<nlohmann::json> ParseDocument(const std::string& text, std::string& why) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!RemoteSettings::IsSettingsDocument(document, why)) return std::nullopt;
    return document;
}

std::optional<nlohmann::json> ReadDocument(const std::string& path, std::string& why) {
    std::string text;
    if (!FileSystem::Native().ReadAll(path, text, why, MAX_DOCUMENT_BYTES)) return std::nullopt;
    return ParseDocument(text, why);
}

}  // namespace

const char* RemoteSettings::OriginName(Origin origin) {
    switch (origin) {
        case Origin::Remote:
            return "remote";
        case Origin::Cached:
            return "cached";
        case Origin::Default:
            break;
    }
    return "default";
}

// Poll relies on these checks: value() throws when a key is present with a type that cannot
// convert, so a numeric assignmentId has to be turned away here. The id may be absent; "settings"
// may not, though it may be empty.
bool RemoteSettings::IsSettingsDocument(const nlohmann::json& document, std::string& why) {
    if (!document.is_object()) {
        why = "the document is not a JSON object";
        return false;
    }
    if (!document.contains("settings") || !document["settings"].is_object()) {
        why = "the document has no \"settings\" object";
        return false;
    }
    if (document.contains("assignmentId") && !document["assignmentId"].is_string()) {
        why = "\"assignmentId\" is not a string";
        return false;
    }
    return true;
}

RemoteSettings::RemoteSettings(Options options) : _options(std::move(options)) {}

RemoteSettings::~RemoteSettings() {
    // The worker writes to this object's members, and destroying a joinable std::thread terminates
    // the program, so destruction waits for a running fetch. A result not yet polled is dropped.
    if (_worker.joinable()) _worker.join();
}

void RemoteSettings::Fetch() {
    // The thread stays joinable after it finishes until Poll joins it, so a Fetch made before the
    // result is collected does nothing.
    if (_worker.joinable()) return;
    _done = false;
    _worker = std::thread([this] {
        _result = Run(_options);
        // The release store pairs with the acquire load in Poll: once Poll sees true, it also sees
        // the complete _result.
        _done.store(true, std::memory_order_release);
    });
}

bool RemoteSettings::Poll() {
    if (!_worker.joinable() || !_done.load(std::memory_order_acquire)) return false;
    _worker.join();
    // Run only collects its messages; they are logged here, on the thread that polls.
    for (const auto& [level, message] : _result.messages) Log::Write(level, message);
    _origin = _result.origin;
    _settings = _result.document.value("settings", nlohmann::json::object());
    _assignmentId = _result.document.value("assignmentId", std::string());
    // The worker is joined and the old result cleared before listeners are told, so a listener can
    // read the new values or call Fetch again straight away.
    _result = {};
    fetchCompleted.Emit(_origin);
    return true;
}

RemoteSettings::Result RemoteSettings::Run(const Options& options) {
    Result result;
    auto say = [&result](LogLevel level, std::string message) {
        result.messages.emplace_back(level, "Remote settings: " + std::move(message));
    };

    if (options.address.empty()) {
        say(LogLevel::Info, "no address configured; staying offline");
    } else if (!UrlOpener::IsWebAddress(options.address)) {
        say(LogLevel::Error,
            "refused the address '" + options.address + "': only http:// and https:// addresses are fetched");
    } else {
        const HttpResponse response = HttpGet({options.address, options.timeout, MAX_DOCUMENT_BYTES});
        std::string why;
        if (!response.ok) {
            say(LogLevel::Warning, "could not fetch " + options.address + ": " + response.error);
        } else if (auto document = ParseDocument(response.body, why)) {
            std::string error;
            // An empty cacheFile turns caching off. A failed cache write costs only the next run's
            // fallback; the downloaded document is still used now.
            if (!options.cacheFile.empty() &&
                !WriteFileAtomic(FileSystem::Native(), options.cacheFile, options.cacheFile + ".tmp",
                                 document->dump(1), error)) {
                say(LogLevel::Warning, "could not keep the settings for the next run: " + error);
            }
            result.origin = Origin::Remote;
            result.document = std::move(*document);
            return result;
        } else {
            say(LogLevel::Error, options.address + " sent a bad settings document (" + why + "); ignored");
        }
    }

    // Reached whenever no valid document was downloaded, including when no address is set, so
    // settings fetched in an earlier run outlive a loss of connection.
    if (!options.cacheFile.empty() && FileSystem::Native().Exists(options.cacheFile)) {
        std::string why;
        if (auto document = ReadDocument(options.cacheFile, why)) {
            result.origin = Origin::Cached;
            result.document = std::move(*document);
            return result;
        }
        say(LogLevel::Error,
            "the cached settings " + options.cacheFile + " are damaged (" + why + "); using the defaults");
    }

    std::string why;
    if (auto document = ReadDocument(options.defaultsFile, why)) {
        result.document = std::move(*document);
    } else {
        say(LogLevel::Error, "the default settings " + options.defaultsFile + " cannot be used (" + why +
                                 "); every value takes its caller's default");
    }
    // The origin is Default even when the defaults file could not be used.
    result.origin = Origin::Default;
    return result;
}

bool RemoteSettings::GetBool(const std::string& key, bool fallback) const {
    auto it = _settings.find(key);
    return it != _settings.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

int RemoteSettings::GetInt(const std::string& key, int fallback) const {
    auto it = _settings.find(key);
    // No conversion from other JSON types: 2.0 is stored as a floating-point number and gives the
    // fallback here, while GetFloat accepts both 2 and 2.0.
    return it != _settings.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float RemoteSettings::GetFloat(const std::string& key, float fallback) const {
    auto it = _settings.find(key);
    return it != _settings.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _settings.find(key);
    return it != _settings.end() && it->is_string() ? it->get<std::string>() : fallback;
}

RemoteSettings& RemoteSettings::Current() {
    // The configuration is read only when nothing is installed, so later edits to the file or the
    // environment do not reach an existing instance.
    if (!Installed()) {
        Options options;
        const auto root = ResourceStore::DefaultRoot();
        std::string text, error;
        const std::string configFile = (root / "Settings/RemoteSettings.json").string();
        if (FileSystem::Native().ReadAll(configFile, text, error, MAX_DOCUMENT_BYTES)) {
            const auto config = nlohmann::json::parse(text, nullptr, false);
            if (config.is_object() && config.value("address", nlohmann::json()).is_string() &&
                config.value("timeoutSeconds", nlohmann::json(3)).is_number()) {
                options.address = config.value("address", "");
                // Fractions of a second survive to the millisecond: 1.5 becomes 1500.
                options.timeout = std::chrono::milliseconds(
                    static_cast<long long>(config.value("timeoutSeconds", 3.0) * 1000.0));
            } else {
                Log::Error(configFile + ": expected {\"address\": \"https://...\", \"timeoutSeconds\": 3}");
            }
        }
        // Comes after the file so that it wins over it, and works without the file too. A variable
        // set to nothing leaves the file's address in place.
        if (const char* address = std::getenv("KESTRUNE_REMOTE_SETTINGS_URL"); address && *address)
            options.address = address;
        options.cacheFile = DataFolder::File("remote_settings.json");
        options.defaultsFile = (root / "Settings/RemoteSettingsDefaults.json").string();
        Installed() = std::make_shared<RemoteSettings>(std::move(options));
    }
    return *Installed();
}

std::shared_ptr<RemoteSettings> RemoteSettings::Set(std::shared_ptr<RemoteSettings> settings) {
    auto previous = Installed();
    Installed() = std::move(settings);
    return previous;
}

}  // namespace engine
