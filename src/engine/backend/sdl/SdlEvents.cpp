/*
 * Passes SDL events to subscribers through one Signal that all the static methods share.
 */
#include "engine/backend/sdl/SdlEvents.h"

#include "engine/core/Signal.h"

namespace engine {
namespace {
Signal<const SDL_Event&>& Subscribers() {
    // Built on first use, so subscribing during another file's static initialisation finds it
    // ready.
    static Signal<const SDL_Event&> subscribers;
    return subscribers;
}
}  // namespace

uint64_t SdlEvents::Subscribe(Handler handler) {
    return Subscribers().Connect(std::move(handler));
}
void SdlEvents::Unsubscribe(uint64_t id) {
    Subscribers().Disconnect(id);
}
void SdlEvents::Dispatch(const SDL_Event& event) {
    Subscribers().Emit(event);
}
size_t SdlEvents::SubscriberCount() {
    return Subscribers().Count();
}

}  // namespace engine
