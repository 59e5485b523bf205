#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opens web pages in the system browser. Only http:// and https:// addresses
// with a host are opened: an address from data could otherwise name a local
// file or a program's own scheme, which the system would act on.
class UrlOpener {
public:
    // What actually opens an accepted address (by default xdg-open on Linux,
    // SDL_OpenURL elsewhere); true when it did.
    using Handler = std::function<bool(const std::string& url)>;

    // "https://example.org/privacy": a web scheme (any case), a host, and no
    // spaces or control characters anywhere.
    static bool IsWebAddress(std::string_view url);
    // False, with the reason logged, when the address is refused or the system could not open it.
    static bool Open(const std::string& url);
    // Replaces the system browser (tests, headless runs); an empty handler restores it.
    static void SetHandler(Handler handler);
};

}  // namespace engine
