/*
 * Fills the hero screen's grid with cells and sizes the scrolled content to fit. Awake walks the
 * roster by position, creates a cell from the template for each hero type the grid shows, and
 * hands it the hero, its owned state and whether it is the current one. The cells are kept by
 * roster position, with empty slots for skipped heroes, and SelectNewHero later redraws them from
 * that list.
 */
#include "menus/HeroGridLoader.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "menus/HeroButton.h"
#include "progression/GameSettings.h"
#include "progression/HeroList.h"

namespace Kestrune {

float HeroGridLoader::ContentHeight(int heroCount, int columns, float cellHeight, float spacing,
                                    float offset) {
    // Guards the integer division and the remainder below against zero columns.
    if (columns < 1) columns = 1;
    // Full rows each count a cell and a spacing; a partly filled last row adds one cell height.
    // For 10 heroes in 3 columns, cell height 100, spacing 10 and offset 50: 50 + 110 * 3 + 20 =
    // 400, plus 100 for the tenth hero, makes 500.
    float height = offset + (cellHeight + spacing) * static_cast<float>(heroCount / columns) + 2 * spacing;
    if (heroCount % columns != 0) height += cellHeight;
    return height;
}

void HeroGridLoader::Awake() {
    if (!heroList || !heroButtonPrefab) {
        engine::Log::Error("HeroGridLoader on '" + gameObject()->Name() +
                           "' needs a heroList and a heroButtonPrefab");
        return;
    }
    const float offset = adSpaceOffset.Value();
    const int count = heroList->GetHeroCount();
    // Sized up front so that a skipped position keeps an empty reference and the index still
    // matches the roster.
    heroButtons.assign(static_cast<size_t>(count), {});
    const GameSettings* settings = GameSettings::Instance();
    const HeroType* current = settings ? settings->CurrentHero() : nullptr;
    engine::GameObject* parent = gridLayout ? gridLayout->gameObject() : gameObject();
    for (int p = 0; p < count; ++p) {
        std::shared_ptr<HeroType> hero = heroList->GetHeroAtIndex(p);
        if (!hero) {
            // Positions count from 0 and orders from 1, so an empty position 4 is reported as
            // order 5.
            engine::Log::Warning("Hero roster: no hero has the order " + std::to_string(p + 1));
            continue;
        }
        const PurchaseType type = hero->purchaseType;
        if (type != PurchaseType::Free && type != PurchaseType::Coin && type != PurchaseType::DailyReward)
            continue;
        engine::GameObject* cell = engine::Instantiate(*heroButtonPrefab, parent);
        HeroButton* button = cell ? cell->GetComponent<HeroButton>() : nullptr;
        if (!button) {
            engine::Log::Error("HeroGridLoader: the hero button template has no HeroButton");
            // The cell already hangs in the grid at this point, so it is removed to avoid leaving
            // a blank tile.
            if (cell) engine::GameObject::Destroy(cell);
            continue;
        }
        cell->SetName("Hero_" + hero->heroNameKey);
        button->SetHeroButton(hero, heroList->IsHeroUnlocked(*hero), heroList);
        // Comes after SetHeroButton, because the drawing depends on the hero and owned state set
        // there.
        button->SetSelected(hero.get() == current);
        heroButtons[static_cast<size_t>(p)] = engine::Ref<HeroButton>(button);
    }
    if (contentRectTransform && gridLayout) {
        engine::Vec2 size = contentRectTransform->sizeDelta;
        size.y = ContentHeight(count, gridLayout->constraintCount, gridLayout->cellSize.y,
                               gridLayout->spacing.y, offset);
        contentRectTransform->sizeDelta = size;
    }
}

// Compares by object identity. A null hero, or one without a cell here, leaves no cell selected.
void HeroGridLoader::SelectNewHero(const HeroType* hero) {
    for (const auto& button : heroButtons) {
        if (button) button->SetSelected(button->hero.get() == hero);
    }
}

KESTRUNE_REGISTER_TYPE(HeroGridLoader, engine::Behaviour) {
    type.Field("heroList", &HeroGridLoader::heroList)
        .Field("heroButtonPrefab", &HeroGridLoader::heroButtonPrefab)
        .Field("contentRectTransform", &HeroGridLoader::contentRectTransform)
        .Field("adSpaceOffset", &HeroGridLoader::adSpaceOffset)
        .Field("gridLayout", &HeroGridLoader::gridLayout);
}

}  // namespace Kestrune
