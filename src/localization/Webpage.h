#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Kestrune {

// Fetches a web page's text for the spreadsheet import, an authoring step. The
// game itself never downloads anything, so no fetcher is installed by default:
// a tool that imports sheets (or a test) installs one.
class Webpage {
public:
    // The body of the page at `url`, or null with the reason in `error`.
    using Fetcher = std::function<std::optional<std::string>(const std::string& url, std::string& error)>;

    // Returns the previous fetcher.
    static Fetcher SetFetcher(Fetcher fetcher);

    // Blocks until the fetch completes. On failure the reason is logged as an
    // error and the answer is null.
    static std::optional<std::string> GetWebpage(const std::string& url);
};

}  // namespace Kestrune
