/*
 * Maps SDL's quit, app lifecycle and window events to the engine's ApplicationEvent values,
 * keeping no state, so the result depends on the event alone.
 */
#include "engine/backend/sdl/SdlApplicationEvents.h"

namespace engine {

std::optional<ApplicationEvent> ApplicationEventFromSdl(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return ApplicationEvent::QuitRequested;
        case SDL_APP_TERMINATING:
            return ApplicationEvent::Terminating;
        case SDL_APP_WILLENTERBACKGROUND:
            return ApplicationEvent::WillEnterBackground;
        case SDL_APP_DIDENTERFOREGROUND:
            return ApplicationEvent::DidEnterForeground;
        // Window changes share this one type and differ in event.window.event, so a second switch
        // picks the kind.
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return ApplicationEvent::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return ApplicationEvent::FocusGained;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return ApplicationEvent::Minimized;
                case SDL_WINDOWEVENT_RESTORED:
                    return ApplicationEvent::Restored;
                case SDL_WINDOWEVENT_HIDDEN:
                    return ApplicationEvent::Hidden;
                case SDL_WINDOWEVENT_SHOWN:
                    return ApplicationEvent::Shown;
                // Other window events, such as moves and resizes, give an empty optional, just as
                // unrelated event types do below.
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace engine
