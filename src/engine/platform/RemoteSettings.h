#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace engine {

// Values a maker changes without an update, fetched as one JSON document:
//   {"assignmentId": "promo-b", "settings": {"CrossPromoGif": true, "CrossPromoGifURL": "https://..."}}
// Fetch downloads it on a worker thread, so no frame waits; a good document is
// kept in the cache file for the next run. When the address is unset,
// unreachable or answers with something else, the cache is used, and failing
// that the defaults document shipped with the game. Poll, on the main thread,
// hands over the finished fetch: it logs what happened, switches the values
// and emits fetchCompleted with where they came from.
class RemoteSettings {
public:
    enum class Origin { Default, Cached, Remote };
    static const char* OriginName(Origin origin);  // "default", "cached", "remote"

    struct Options {
        std::string address;                      // empty: never go online
        std::chrono::milliseconds timeout{3000};  // the whole download
        std::string cacheFile;                    // in the data folder
        std::string defaultsFile;                 // shipped with the game
    };

    explicit RemoteSettings(Options options);
    ~RemoteSettings();  // waits for a fetch under way (at most the time-out)
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    // Starts a fetch; does nothing while one is under way.
    void Fetch();
    bool IsFetching() const { return _worker.joinable(); }
    // Delivers a finished fetch; true when it did. Call once per frame.
    bool Poll();

    Signal<Origin> fetchCompleted;

    // Where the current values came from; Default until a fetch is delivered.
    Origin origin() const { return _origin; }
    const std::string& assignmentId() const { return _assignmentId; }
    bool HasKey(const std::string& key) const { return _settings.contains(key); }
    // A missing key, or a value of another type, gives `fallback`.
    bool GetBool(const std::string& key, bool fallback = false) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    // The document a fetch accepts; `why` says what is wrong when it is not one.
    static bool IsSettingsDocument(const nlohmann::json& document, std::string& why);

    // The client in use. By default: the address of "Settings/RemoteSettings"
    // (or the KESTRUNE_REMOTE_SETTINGS_URL environment variable, for testing a
    // settings server), the cache "remote_settings.json" in the data folder and
    // the defaults "Settings/RemoteSettingsDefaults".
    static RemoteSettings& Current();
    static std::shared_ptr<RemoteSettings> Set(std::shared_ptr<RemoteSettings> settings);

private:
    struct Result {
        Origin origin = Origin::Default;
        nlohmann::json document = nlohmann::json::object();
        std::vector<std::pair<LogLevel, std::string>> messages;
    };
    static Result Run(const Options& options);

    Options _options;
    std::thread _worker;
    std::atomic<bool> _done{false};
    Result _result;  // written by the worker before _done, read after
    Origin _origin = Origin::Default;
    nlohmann::json _settings = nlohmann::json::object();
    std::string _assignmentId;
};

}  // namespace engine
