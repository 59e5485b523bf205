/*
 * Binds the generic event and listener to int, so the raised number is passed on to the wired
 * response.
 */
#pragma once

#include "foundation/BaseGameEvent.h"
#include "foundation/BaseGameEventListener.h"

namespace TamberHelper::Events {

class IntEvent : public BaseGameEvent<int> {};

using IntResponse = engine::PersistentCallList;

class IntListener : public BaseGameEventListener<int, IntEvent, IntResponse> {};

}  // namespace TamberHelper::Events
