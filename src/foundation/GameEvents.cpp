// Registration of the library's event and listener types.
#include "engine/assets/TypeBuilder.h"
#include "foundation/IntEvent.h"
#include "foundation/StringEvent.h"
#include "foundation/VoidEvent.h"

namespace TamberHelper::Events {

using VoidEventBase = BaseGameEvent<Void>;
using IntEventBase = BaseGameEvent<int>;
using StringEventBase = BaseGameEvent<std::string>;

KESTRUNE_REGISTER_TYPE(VoidEvent, engine::Asset) {
    // The cast selects the Raise without arguments, so a wired call needs no Void value.
    type.Method("Raise", static_cast<void (VoidEvent::*)()>(&VoidEvent::Raise));
}
KESTRUNE_REGISTER_TYPE(IntEvent, engine::Asset) {
    // Raise is inherited, so its address is taken through the base class that declares it. The
    // listener list is not registered, being run-time state.
    type.Method("Raise", &IntEventBase::Raise);
}
KESTRUNE_REGISTER_TYPE(StringEvent, engine::Asset) {
    type.Method("Raise", &StringEventBase::Raise);
}

KESTRUNE_REGISTER_TYPE(VoidListener, engine::Behaviour) {
    type.Field("gameEvent", &VoidListener::gameEvent).Field("eventResponse", &VoidListener::eventResponse);
}
// gameEvent decides where the listener registers when enabled, and without one it hears no raises.
// Calling OnEventRaised directly runs the response with the given int, with no event involved.
KESTRUNE_REGISTER_TYPE(IntListener, engine::Behaviour) {
    type.Field("gameEvent", &IntListener::gameEvent)
        .Field("eventResponse", &IntListener::eventResponse)
        .Method("OnEventRaised", &IntListener::OnEventRaised);
}
KESTRUNE_REGISTER_TYPE(StringListener, engine::Behaviour) {
    type.Field("gameEvent", &StringListener::gameEvent)
        .Field("eventResponse", &StringListener::eventResponse)
        .Method("OnEventRaised", &StringListener::OnEventRaised);
}

}  // namespace TamberHelper::Events
