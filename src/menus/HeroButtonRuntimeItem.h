#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "foundation/RuntimeSetItem.h"
#include "menus/HeroButtonRuntimeSet.h"

namespace TamberHelper::Events {
class VoidEvent;
}

namespace Kestrune {

class HeroButton;

// A hero cell's membership of the hero button set, and the selection that
// walks the whole set.
class HeroButtonRuntimeItem
    : public TamberHelper::Sets::RuntimeSetItem<HeroButtonRuntimeItem, HeroButtonRuntimeSet> {
public:
    HeroButtonRuntimeItem() : RuntimeSetItem(false) {}

    engine::Ref<HeroButton> button;
    std::shared_ptr<TamberHelper::Events::VoidEvent> heroSelectedEvent;

    // Makes this cell's hero the current one: every cell of the set shows
    // whether it is now the selected one, and the hero-selected event is raised.
    void ButtonClicked();
};

}  // namespace Kestrune
