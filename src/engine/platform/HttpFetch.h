#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

// One blocking HTTP GET through libcurl. Only http:// and https:// addresses
// are fetched, redirects included, so an address from data can never read a
// local file or reach another protocol. Call it off the main thread.
struct HttpResponse {
    bool ok = false;    // a 2xx answer arrived in full within the limits
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the answer's bytes (only when ok)
    std::string error;  // why not ok: "timed out after 2 s", "HTTP 404", ...
};

struct HttpRequest {
    std::string url;
    std::chrono::milliseconds timeout{3000};  // the whole transfer, connecting included
    size_t maxBytes = 1u << 20;               // a longer answer is refused
};

HttpResponse HttpGet(const HttpRequest& request);

}  // namespace engine
