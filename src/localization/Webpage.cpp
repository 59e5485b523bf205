/*
 * Passes page requests to one process-wide fetcher that can be swapped, and turns a missing
 * fetcher or a failed fetch into a logged error and null.
 */
#include "localization/Webpage.h"

#include "engine/core/Log.h"

namespace Kestrune {
namespace {

Webpage::Fetcher& CurrentFetcher() {
    static Webpage::Fetcher fetcher;
    return fetcher;
}

}  // namespace

Webpage::Fetcher Webpage::SetFetcher(Fetcher fetcher) {
    // The old fetcher is handed back so that a caller can reinstall it afterwards.
    Fetcher previous = std::move(CurrentFetcher());
    CurrentFetcher() = std::move(fetcher);
    return previous;
}

std::optional<std::string> Webpage::GetWebpage(const std::string& url) {
    const Fetcher& fetch = CurrentFetcher();
    if (!fetch) {
        engine::Log::Error("no web access in the game: cannot fetch " + url);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> body = fetch(url, error);
    if (!body) {
        // A fetcher that fails without giving a reason still gets a message naming the url.
        engine::Log::Error(error.empty() ? "fetching " + url + " failed" : error);
        return std::nullopt;
    }
    return body;
}

}  // namespace Kestrune
