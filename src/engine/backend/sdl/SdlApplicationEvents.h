#pragma once

#include <SDL2/SDL_events.h>

#include <optional>

#include "engine/app/ApplicationState.h"

namespace engine {

// The application event an SDL event stands for, or none for input and the
// rest. Window events of every window count: the game has one.
std::optional<ApplicationEvent> ApplicationEventFromSdl(const SDL_Event& event);

}  // namespace engine
