/*
 * Binds the generic event and listener to the empty payload.
 */
#pragma once

#include "foundation/BaseGameEvent.h"
#include "foundation/BaseGameEventListener.h"
#include "foundation/Void.h"

namespace TamberHelper::Events {

class VoidEvent : public BaseGameEvent<Void> {
public:
    using BaseGameEvent<Void>::Raise;
    // Supplies the payload for callers that have none. Without the using-declaration above, this
    // overload would hide the base one.
    void Raise() { BaseGameEvent<Void>::Raise(Void{}); }
};

using VoidResponse = engine::PersistentCallList;

class VoidListener : public BaseGameEventListener<Void, VoidEvent, VoidResponse> {};

}  // namespace TamberHelper::Events
