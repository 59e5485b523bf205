#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>

namespace engine {

// Every SDL_Event the window pumps, handed to whoever subscribed (input,
// the application's own events), in subscription order, at the start of the
// frame before its clock advances. Only a windowed run pumps events.
class SdlEvents {
public:
    using Handler = std::function<void(const SDL_Event&)>;

    // Returns an id for Unsubscribe.
    static uint64_t Subscribe(Handler handler);
    static void Unsubscribe(uint64_t id);
    static void Dispatch(const SDL_Event& event);
    static size_t SubscriberCount();
};

}  // namespace engine
