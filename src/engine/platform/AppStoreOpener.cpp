/*
 * Checks the form of an app id, appends it to the store's address prefix and passes the result to
 * UrlOpener.
 */
#include "engine/platform/AppStoreOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

bool AppStoreOpener::IsStoreId(std::string_view appId) {
    if (appId.empty() || appId.size() > 150 || appId.front() == '.' || appId.back() == '.') return false;
    // The unsigned type matters because std::isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (unsigned char c : appId) {
        if (!std::isalnum(c) && c != '_' && c != '.') return false;
    }
    return true;
}

std::string AppStoreOpener::StorePageAddress(const std::string& appId) {
    return STORE_PAGE + appId;
}

bool AppStoreOpener::OpenStorePage(const std::string& appId) {
    if (!IsStoreId(appId)) {
        Log::Error("Refused to open the store page of '" + appId + "': not an app id like com.maker.game");
        return false;
    }
    return UrlOpener::Open(StorePageAddress(appId));
}

}  // namespace engine
