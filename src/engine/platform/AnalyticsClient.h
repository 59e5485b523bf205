#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The analytics SDK as the game sees it: named events with parameters,
// sent and forgotten. Nothing is ever read back.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    // Standard events keep the SDK's names ("level_start", "item_acquired" ...);
    // `parameters` is an object whose members keep their order.
    virtual void SendEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;

    // The client in use: by default a LocalAnalyticsClient writing to the data folder.
    static AnalyticsClient& Current();
    static std::shared_ptr<AnalyticsClient> Set(std::shared_ptr<AnalyticsClient> client);
};

}  // namespace engine
