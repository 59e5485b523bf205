#pragma once

#include <memory>

#include "engine/assets/PersistentCall.h"
#include "flow/LevelGroupType.h"
#include "foundation/BaseGameEvent.h"
#include "foundation/BaseGameEventListener.h"

namespace Kestrune {

// Requests to open a level group, passed between menus, transitions and the game manager.
class LevelGroupTypeEvent : public TamberHelper::Events::BaseGameEvent<std::shared_ptr<LevelGroupType>> {};

using LevelGroupTypeResponse = engine::PersistentCallList;

class LevelGroupTypeListener
    : public TamberHelper::Events::BaseGameEventListener<std::shared_ptr<LevelGroupType>, LevelGroupTypeEvent,
                                                         LevelGroupTypeResponse> {};

}  // namespace Kestrune
