#include "menus/HeroButtonRuntimeItem.h"

#include "engine/assets/TypeBuilder.h"
#include "foundation/VoidEvent.h"
#include "menus/HeroButton.h"
#include "progression/GameSettings.h"

namespace Kestrune {

void HeroButtonRuntimeItem::ButtonClicked() {
    if (!RuntimeSet || !button) return;
    const std::shared_ptr<HeroType> chosen = button->hero;
    // A copy: a response to the event may enable or disable cells.
    const std::vector<HeroButtonRuntimeItem*> items = RuntimeSet->Items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        HeroButtonRuntimeItem* item = *it;
        if (!item->button) continue;
        const bool isChosen = item->button->hero == chosen;
        item->button->SetSelected(isChosen);
        if (!isChosen) continue;
        if (GameSettings* settings = GameSettings::Instance()) {
            settings->SetCurrentHero(chosen);
            // Kept at once: a phone may end the game without a pause to save on.
            settings->Save();
        }
        if (item->heroSelectedEvent) item->heroSelectedEvent->Raise();
    }
}

KESTRUNE_REGISTER_TYPE(HeroButtonRuntimeSet, engine::Asset) {}
KESTRUNE_REGISTER_TYPE(HeroButtonRuntimeItem, engine::Behaviour) {
    type.Field("RuntimeSet", &HeroButtonRuntimeItem::RuntimeSet)
        .Field("button", &HeroButtonRuntimeItem::button)
        .Field("heroSelectedEvent", &HeroButtonRuntimeItem::heroSelectedEvent)
        .Method("ButtonClicked", &HeroButtonRuntimeItem::ButtonClicked);
}

}  // namespace Kestrune
