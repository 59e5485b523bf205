#pragma once

#include <string>

#include "engine/platform/AnalyticsClient.h"

namespace engine {

// Stands in for the outside analytics service: every event becomes one JSON
// line, {"event": name, "utcTicks": t, ...parameters}, appended to a file
// ("analytics.jsonl" in the data folder by default). A write that fails is
// logged once and the event dropped, as a lost event would be.
class LocalAnalyticsClient final : public AnalyticsClient {
public:
    explicit LocalAnalyticsClient(std::string path);
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    bool _warned = false;
};

}  // namespace engine
