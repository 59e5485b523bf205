#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

#if defined(__linux__)
// xdg-open started directly, the address as its one argument: no shell ever
// reads the address, so nothing in it can run as a command.
bool OpenInSystemBrowser(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        Log::Error("The browser could not open '" + url + "': xdg-open could not start (" +
                   std::strerror(error) + ")");
        return false;
    }
    // xdg-open hands the page to the browser and ends; reap it off the main thread.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#else
bool OpenInSystemBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("The browser could not open '" + url + "': " + SDL_GetError());
    return false;
}
#endif

UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    // A host must follow: not empty, and not the start of a path, query or user part.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#' && url[rest] != '@';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refused to open '" + url + "': only http:// and https:// web addresses are opened");
        return false;
    }
    const Handler& handler = CurrentHandler();
    return handler ? handler(url) : OpenInSystemBrowser(url);
}

void UrlOpener::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace engine
