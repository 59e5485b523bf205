#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/FloatVariable.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class Template;
}  // namespace engine

namespace Kestrune {

class HeroButton;
class HeroList;
class HeroType;

// The scrolling grid of hero cells, built once when the hero screen is
// created: one cell per Free, Coin or DailyReward hero, in roster order.
class HeroGridLoader : public engine::Behaviour {
public:
    HeroGridLoader() : engine::Behaviour(false) {}

    std::shared_ptr<HeroList> heroList;
    std::shared_ptr<engine::Template> heroButtonPrefab;
    engine::Ref<engine::RectTransform> contentRectTransform;  // the scrolled content
    TamberHelper::Variables::FloatReference adSpaceOffset;    // canvas units kept free below the grid
    engine::Ref<engine::GridLayoutGroup> gridLayout;          // a fixed column count

    void SelectNewHero(const HeroType* hero);
    // The content height for `heroCount` roster heroes in `columns` columns.
    static float ContentHeight(int heroCount, int columns, float cellHeight, float spacing, float offset);

    const std::vector<engine::Ref<HeroButton>>& HeroButtons() const { return heroButtons; }

    void Awake() override;

private:
    std::vector<engine::Ref<HeroButton>> heroButtons;  // one slot per roster position; empty for no cell
};

}  // namespace Kestrune
