/*
 * Keeps analytics events in memory, so a test can inspect what was sent without reading a file.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AnalyticsClient.h"

namespace testing_support {

// Every analytics event the game sends, in order.
struct RecordedAnalytics : engine::AnalyticsClient {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
    void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) override {
        events.emplace_back(name, parameters);
    }
    // Returns copies of the parameters in sending order, one for each event of that name, and an
    // empty list if there was none.
    std::vector<nlohmann::ordered_json> Named(const std::string& name) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& [n, p] : events) {
            if (n == name) found.push_back(p);
        }
        return found;
    }
};

}  // namespace testing_support
