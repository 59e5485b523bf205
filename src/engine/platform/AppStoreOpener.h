#pragma once

#include <string>
#include <string_view>

namespace engine {

// Opens an app's page in the store, given the app's store id
// ("com.example.game"). On this platform the page is the store's web page,
// opened in the system browser; ids other than a package name are refused.
class AppStoreOpener {
public:
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    // Letters, digits, '_' and '.', like "com.maker.game".
    static bool IsStoreId(std::string_view appId);
    static std::string StorePageAddress(const std::string& appId);
    // False, with the reason logged, when the id is refused or nothing opened.
    static bool OpenStorePage(const std::string& appId);
};

}  // namespace engine
