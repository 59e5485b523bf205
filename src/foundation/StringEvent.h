/*
 * Binds the generic game event and its listener to a string payload; the behaviour comes from the
 * two base templates.
 */
#pragma once

#include <string>

#include "foundation/BaseGameEvent.h"
#include "foundation/BaseGameEventListener.h"

namespace TamberHelper::Events {

class StringEvent : public BaseGameEvent<std::string> {};

using StringResponse = engine::PersistentCallList;

class StringListener : public BaseGameEventListener<std::string, StringEvent, StringResponse> {};

}  // namespace TamberHelper::Events
