/*
 * Checks a label that shows an integer variable, then the whole currency bar as built from its
 * template. The label tests make their variable and text in code. The bar test loads the variables
 * and events by path and never hands them to the bar: values and raised events reach it through
 * the shared assets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "foundation/IntVariable.h"
#include "foundation/VoidEvent.h"
#include "menus/MenusWorld.h"
#include "menus/UICanvasRuntimeSet.h"
#include "menus/UIText_IntVariable.h"
#include "menus/UI_CurrencyEffects.h"

namespace Kestrune {
namespace {

using engine::GameObject;
using TamberHelper::Variables::IntVariable;

class IntLabel : public testing_menus::MenusWorld {};

TEST_F(IntLabel, ShowsTheValueAtOnceAndFollowsItsChanges) {
    auto stars = std::make_shared<IntVariable>();
    // Set before the label exists, so the first text has to come from reading the variable and not
    // from a change.
    stars->SetCurrentValue(41);
    GameObject* object = GameObject::Create("Stars");
    auto* label = object->AddComponent<engine::RichText>();
    object->AddConfiguredComponent<UIText_IntVariable>([&](UIText_IntVariable& l) {
        l.intReference.UseConstant = false;
        l.intReference.Variable = stars;
    });
    EXPECT_EQ(label->text, "41") << "its own label, filled at creation";

    stars->SetCurrentValue(-7);
    Frames(1);
    EXPECT_EQ(label->text, "-7");

    // Written past the component. Were the text refreshed on each frame, -7 would be back after
    // the step.
    label->SetText("scribbled");
    Frames(1);
    EXPECT_EQ(label->text, "scribbled") << "rewritten only when the value changes";
}

TEST_F(IntLabel, ALabellessObjectSaysSoAndDoesNotFail) {
    engine::LogCapture log;
    GameObject::Create("Lonely")->AddComponent<UIText_IntVariable>();
    // The frames show that the missing label does no harm in later updates either.
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Lonely': no rich-text label"));
}

class CurrencyBar : public testing_menus::MenusWorld {
protected:
    template <typename T>
    std::shared_ptr<T> Asset(const char* path) {
        auto asset = app->resources().Load<T>(path);
        // A fatal assertion cannot be used in a function that returns a value, so a missing asset
        // is reported with its path and null goes back to the caller.
        EXPECT_TRUE(asset) << path;
        return asset;
    }
};

TEST_F(CurrencyBar, ShowsBothBalancesAndFlashesOnlyTheOneThatRanShort) {
    // Opened before the loading and building, so that trouble in either shows up in the two counts
    // below.
    engine::LogCapture log;
    auto coins = Asset<IntVariable>("Variables/Coins");
    auto tokens = Asset<IntVariable>("Variables/Tokens");
    coins->SetCurrentValue(1250);
    tokens->SetCurrentValue(3);
    auto tmpl = Asset<engine::Template>("UI/CurrencyBar");
    ASSERT_TRUE(tmpl);
    GameObject* bar = engine::Instantiate(*tmpl);
    ASSERT_TRUE(bar);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // An overlay over every screen: were it a screen of the registry, no screen
    // below it would ever be on top for the back key.
    EXPECT_EQ(Asset<UICanvasRuntimeSet>("Sets/UICanvasRuntimeSet")->GetTopSortedCanvas(), nullptr);

    auto* coinLabel = bar->Find("SafeArea/Bar/Coins/Balance")->GetComponent<engine::RichText>();
    auto* tokenLabel = bar->Find("SafeArea/Bar/Tokens/Balance")->GetComponent<engine::RichText>();
    EXPECT_EQ(coinLabel->text, "1250");
    EXPECT_EQ(tokenLabel->text, "3");
    tokens->SetCurrentValue(2);
    Frames(1);
    EXPECT_EQ(tokenLabel->text, "2");

    // The token label's colour is the reference for both labels, so the test also requires the two
    // to rest in the same colour.
    const engine::Color rest = tokenLabel->color;
    // No frame is stepped before the check: the flash has to begin within the call itself.
    Asset<TamberHelper::Events::VoidEvent>("Events/NotEnoughTokens")->Raise();
    EXPECT_NE(tokenLabel->color, rest);
    EXPECT_EQ(coinLabel->color, rest);
    Seconds(1.0f);
    EXPECT_EQ(tokenLabel->color, rest);

    Asset<TamberHelper::Events::VoidEvent>("Events/NotEnoughCoins")->Raise();
    EXPECT_NE(coinLabel->color, rest);
    EXPECT_EQ(tokenLabel->color, rest);
}

}  // namespace
}  // namespace Kestrune
