#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace Kestrune {

// The addresses of the web pages the start screen and the settings link to
// ("Settings/WebPageSettings"); the publisher's pages, so data, not code.
class WebPageSettings : public engine::Asset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/WebPageSettings";

    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
    std::string limitAdTrackingUrl;  // how to opt out of ad tracking
    std::string contactUrl;          // where players send feedback
};

}  // namespace Kestrune
