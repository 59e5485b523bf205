/*
 * Registers the level-group event and its listener under the names by which assets can refer to
 * them; raising and listening themselves come from the shared base templates.
 */
#include "flow/LevelGroupTypeEvent.h"

#include "engine/assets/TypeBuilder.h"

namespace Kestrune {

using LevelGroupTypeEventBase = TamberHelper::Events::BaseGameEvent<std::shared_ptr<LevelGroupType>>;

KESTRUNE_REGISTER_TYPE(LevelGroupTypeEvent, engine::Asset) {
    type.Method("Raise", &LevelGroupTypeEventBase::Raise);
}

KESTRUNE_REGISTER_TYPE(LevelGroupTypeListener, engine::Behaviour) {
    type.Field("gameEvent", &LevelGroupTypeListener::gameEvent)
        .Field("eventResponse", &LevelGroupTypeListener::eventResponse)
        .Method("OnEventRaised", &LevelGroupTypeListener::OnEventRaised);
}

}  // namespace Kestrune
