/*
 * Fills the window for a newly won hero, shows it, and makes that hero the current one on request.
 * UpdateSubCanvas has to run first, because it stores the hero that SelectUseNewHero acts on;
 * until then the use action does nothing. The choice goes through the hero's own button when the
 * runtime set holds one, and otherwise straight to the settings. SetCanvasVisable just toggles the
 * canvas, while Close destroys the whole object.
 */
#include "menus/UI_DailyRewardHeroSubCanvas.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/HeroButton.h"
#include "menus/HeroButtonRuntimeItem.h"
#include "menus/HeroButtonRuntimeSet.h"
#include "menus/HeroPortrait.h"
#include "menus/LocalizedFormat.h"
#include "progression/GameSettings.h"
#include "progression/HeroType.h"

namespace Kestrune {

void UI_DailyRewardHeroSubCanvas::UpdateSubCanvas(std::shared_ptr<HeroType> hero) {
    if (!hero) return;
    // A hero without a resolved name is announced by its raw name key, so the title still has
    // something to show.
    if (titleText)
        titleText->SetText(
            LocalizedFormat("UI_SPIN_HERO_UNLOCKED", hero->HeroName().value_or(hero->heroNameKey)));
    if (heroImage) heroImage->sprite = LoadHeroPortrait(*hero);
    // Moved only after the title and portrait have read it, since the move leaves the parameter
    // empty.
    _newHero = std::move(hero);
    SetCanvasVisable(true);
}

void UI_DailyRewardHeroSubCanvas::SetCanvasVisable(bool visible) {
    if (canvas) canvas->SetEnabled(visible);
}

void UI_DailyRewardHeroSubCanvas::SelectUseNewHero() {
    if (!_newHero) return;
    if (heroButtonRuntimeSet) {
        // Iterates over a copy, so a change to the runtime set during ButtonClicked cannot
        // invalidate the loop.
        const std::vector<HeroButtonRuntimeItem*> items = heroButtonRuntimeSet->Items;
        for (HeroButtonRuntimeItem* item : items) {
            if (item->button && item->button->hero == _newHero) {
                item->button->ButtonClicked();
                return;
            }
        }
    }
    // No hero screen: the choice is made on the settings alone.
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->SetCurrentHero(_newHero);
        settings->Save();
    }
}

void UI_DailyRewardHeroSubCanvas::Close() {
    engine::GameObject::Destroy(gameObject());
}

KESTRUNE_REGISTER_TYPE(UI_DailyRewardHeroSubCanvas, engine::Behaviour) {
    type.Field("titleText", &UI_DailyRewardHeroSubCanvas::titleText)
        .Field("heroImage", &UI_DailyRewardHeroSubCanvas::heroImage)
        .Field("canvas", &UI_DailyRewardHeroSubCanvas::canvas)
        .Field("heroButtonRuntimeSet", &UI_DailyRewardHeroSubCanvas::heroButtonRuntimeSet)
        .Method("SetCanvasVisable", &UI_DailyRewardHeroSubCanvas::SetCanvasVisable)
        .Method("SelectUseNewHero", &UI_DailyRewardHeroSubCanvas::SelectUseNewHero)
        .Method("Close", &UI_DailyRewardHeroSubCanvas::Close);
}

}  // namespace Kestrune
