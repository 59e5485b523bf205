/*
 * Makes one blocking GET with a libcurl that is loaded at run time. HttpGet checks the address,
 * gets the function table from LoadCurlOnce, sets up a handle and runs it, while Append collects
 * the body into a Sink on HttpGet's stack. Afterwards the outcome is sorted into one error text or
 * a body. Callers get failures in the response, and the body is handed over only on full success.
 */
#include "engine/platform/HttpFetch.h"

#include <curl/curl.h>

#include <string>

#include "engine/platform/SharedLibrary.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLong = false;
};

// libcurl calls this for each piece of the body. Returning fewer bytes than were offered makes it
// abort the transfer. With a limit of 1000 and 900 held, a piece of 100 still fits and one of 200
// is refused whole.
size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->tooLong = true;
        return 0;  // stops the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

// libcurl and the TLS, compression and name libraries behind it are loaded
// with the first transfer, on the worker thread that makes it.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    std::string error;  // why there is none
};

const Curl& LoadCurlOnce() {
    // A function-local static is initialised once even when several workers arrive together; the
    // others wait. A failed load is kept as well, so later requests report the same error without
    // trying again.
    static const Curl curl = [] {
        Curl c;
        SharedLibrary library("libcurl.so.4");
        if (library.Bind(c.globalInit, "curl_global_init") && library.Bind(c.init, "curl_easy_init") &&
            library.Bind(c.setopt, "curl_easy_setopt") && library.Bind(c.perform, "curl_easy_perform") &&
            library.Bind(c.getinfo, "curl_easy_getinfo") && library.Bind(c.cleanup, "curl_easy_cleanup") &&
            library.Bind(c.strerror, "curl_easy_strerror")) {
            c.globalInit(CURL_GLOBAL_DEFAULT);
        } else {
            // curl_easy_init may have been found before a later name failed, so it is cleared to
            // mark the whole table unusable.
            c.init = nullptr;
            c.error = library.error();
        }
        return c;
    }();
    return curl;
}

// Cuts to tenths without rounding: 3000 gives "3 s", 2500 gives "2.5 s" and 2050 gives "2 s".
std::string Seconds(std::chrono::milliseconds ms) {
    const long long whole = ms.count() / 1000, tenths = (ms.count() % 1000) / 100;
    return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + " s";
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request) {
    HttpResponse response;
    if (!UrlOpener::IsWebAddress(request.url)) {
        response.error = "not an http:// or https:// address";
        return response;
    }
    const Curl& lib = LoadCurlOnce();
    if (!lib.init) {
        response.error = "no HTTP transfers: " + lib.error;
        return response;
    }
    CURL* curl = lib.init();
    if (!curl) {
        response.error = "libcurl could not start a transfer";
        return response;
    }
    std::string body;
    Sink sink{&body, request.maxBytes};
    // libcurl writes here while the handle lives, so the buffer has to outlast the cleanup call.
    // It starts empty so that a missing message can be told apart below.
    char message[CURL_ERROR_SIZE] = {};
    lib.setopt(curl, CURLOPT_URL, request.url.c_str());
    lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // setopt is variadic and converts nothing, so numeric options must be passed as long; hence
    // the casts and the L suffixes.
    lib.setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    lib.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we run on a worker thread
    lib.setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    lib.setopt(curl, CURLOPT_WRITEDATA, &sink);
    lib.setopt(curl, CURLOPT_ERRORBUFFER, message);
    lib.setopt(curl, CURLOPT_USERAGENT, "Kestrune");

    const CURLcode code = lib.perform(curl);
    // Has to come before cleanup, which frees the handle the status is read from.
    lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib.cleanup(curl);

    // Tested first because the abort from Append also shows up as a failed code, and the generic
    // write error would hide the real reason.
    if (sink.tooLong) {
        response.error = "the answer is longer than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out after " + Seconds(request.timeout);
    } else if (code != CURLE_OK) {
        response.error = message[0] ? message : lib.strerror(code);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(body);
    }
    return response;
}

}  // namespace engine
