/*
 * Appends each analytics event to a text file as one line of JSON, and holds the client the whole
 * process uses. Current creates the default client on first use, while Set swaps in another and
 * hands back the old one. SendEvent builds its line in memory, then opens, writes and closes the
 * file within the call, so no file handle stays open between events.
 */
#include "engine/platform/LocalAnalyticsClient.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

std::shared_ptr<AnalyticsClient>& Installed() {
    static std::shared_ptr<AnalyticsClient> client;
    return client;
}

}  // namespace

AnalyticsClient& AnalyticsClient::Current() {
    if (!Installed())
        Installed() = std::make_shared<LocalAnalyticsClient>(DataFolder::File("analytics.jsonl"));
    return *Installed();
}

std::shared_ptr<AnalyticsClient> AnalyticsClient::Set(std::shared_ptr<AnalyticsClient> client) {
    auto previous = Installed();
    // Installing null makes the next Current build the default client again.
    Installed() = std::move(client);
    return previous;
}

LocalAnalyticsClient::LocalAnalyticsClient(std::string path) : _path(std::move(path)) {}

void LocalAnalyticsClient::SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line = {{"event", name}, {"utcTicks", Clock::Current().UtcTicks()}};
    if (parameters.is_object()) {
        for (const auto& [key, value] : parameters.items()) line[key] = value;
    }
    // Appending whole lines in one write keeps each event intact even if the game dies mid-run.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* file = std::fopen(_path.c_str(), "ab");
    const bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file) std::fclose(file);
    if (!ok && !_warned) {
        Log::Warning("Analytics: cannot append to " + _path + "; events are dropped");
        _warned = true;
    }
}

}  // namespace engine
