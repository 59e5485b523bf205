/*
 * Checks the visual feedback around currency: a flash and shake when the balance is short, a
 * pulsing coin icon, and a shine that sweeps across a button. One fixture builds a balance display
 * with a sound that counts its plays, the other a button with its shine on a screen. The tests
 * start an effect, advance time and read colour, position or scale at chosen moments. The waits
 * add up within a test, so changing one moves the later checks as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "menus/MenusWorld.h"
#include "menus/UI_CurrencyEffects.h"
#include "menus/UI_IncreaseCoinsImage.h"
#include "menus/UI_ShinyEffect.h"

namespace Kestrune {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color WHITE = Color::White();
// The label's colour while it flashes. It is compared exactly, so a blend with white would not
// pass.
const Color RED{1, 0, 0, 1};

class CountedSound : public AudioEvent {
public:
    // Nothing is played, only counted, which makes the count the number of requests that were
    // accepted.
    void Play(engine::AudioSource*) override { ++plays; }
    int plays = 0;
};

class CurrencyFeedback : public testing_menus::MenusWorld {
protected:
    // The bar's balance display; with a RectTransform unless told otherwise.
    UI_CurrencyEffects* Display(bool withRect = true) {
        GameObject* bar = GameObject::Create("Balance");
        if (withRect) {
            rect = bar->AddComponent<engine::RectTransform>();
            // Fractional coordinates, so a position rounded to whole units on the way back would
            // be noticed.
            rect->anchoredPosition = {120.5f, -40.25f};
        } else {
            bar->transform()->SetLocalPosition({3.5f, -1.25f});
        }
        label = bar->AddComponent<engine::RichText>();
        return bar->AddConfiguredComponent<UI_CurrencyEffects>([this](UI_CurrencyEffects& e) {
            e.currencyText = label;
            e.audioEvent = sound;
            e.XAmount = 4;
            e.YAmount = 2;
            e.speed = 9;
        });
    }
    Vec2 Position(UI_CurrencyEffects* e) const {
        return rect ? rect->anchoredPosition : e->transform()->localPosition();
    }

    std::shared_ptr<CountedSound> sound = std::make_shared<CountedSound>();
    // Null makes Position read the plain transform. Display does not clear it, so a test that
    // builds a display without a RectTransform after one with it must do so first.
    engine::RectTransform* rect = nullptr;
    engine::RichText* label = nullptr;
};

// The checks fall at 0.3, 0.76 and 0.82 s, on both sides of the end at 0.8 s. A flash restarted by
// the second request would last until 1.1 s.
TEST_F(CurrencyFeedback, ASecondRequestDuringTheFlashIsIgnoredAndOneAfterItStartsAnew) {
    UI_CurrencyEffects* effects = Display();
    effects->NotEnoughCurrency();
    EXPECT_EQ(sound->plays, 1);
    EXPECT_EQ(label->color, RED);

    Seconds(0.3f);
    effects->NotEnoughCurrency();
    EXPECT_EQ(sound->plays, 1) << "ignored while the first flash runs";

    Seconds(0.46f);
    EXPECT_EQ(label->color, RED);
    Seconds(0.06f);
    EXPECT_EQ(label->color, WHITE) << "one flash of 0.8 s, not stretched by the second request";
    EXPECT_FALSE(effects->IsRunning());

    effects->NotEnoughCurrency();
    EXPECT_EQ(sound->plays, 2);
    EXPECT_EQ(label->color, RED);
}

TEST_F(CurrencyFeedback, TheShakeEndsExactlyWhereItStarted) {
    for (bool withRect : {true, false}) {
        SCOPED_TRACE(withRect ? "RectTransform" : "Transform");
        rect = nullptr;
        UI_CurrencyEffects* effects = Display(withRect);
        const Vec2 start = Position(effects);
        effects->NotEnoughCurrency();
        Seconds(0.4f);
        EXPECT_NE(Position(effects), start) << "it does shake";
        // Asked again the very frame the flash lets go, while the shake has a frame left.
        while (effects->IsRunning()) Frames(1);
        // If the resting place were recorded anew here, while the display is still displaced, it
        // would settle beside its start and fail the exact comparison below.
        effects->NotEnoughCurrency();
        Seconds(1.0f);
        EXPECT_EQ(Position(effects), start);
        GameObject::Destroy(effects->gameObject());
        Frames(1);
    }
}

TEST_F(CurrencyFeedback, HidingTheDisplayMidEffectPutsColourAndPositionBack) {
    UI_CurrencyEffects* effects = Display();
    const Vec2 start = rect->anchoredPosition;
    effects->NotEnoughCurrency();
    Seconds(0.3f);
    // No frame follows before the checks, so colour and position must be restored by the
    // deactivation itself, 0.3 s into the 0.8 s flash.
    effects->gameObject()->SetActive(false);
    EXPECT_EQ(label->color, WHITE);
    EXPECT_EQ(rect->anchoredPosition, start);

    effects->gameObject()->SetActive(true);
    effects->NotEnoughCurrency();
    EXPECT_EQ(sound->plays, 2) << "not stuck in a flash that never ended";
}

TEST_F(CurrencyFeedback, TheCoinIconPulsesRepeatedlyAndRestsAtOneWhenStopped) {
    GameObject* icon = GameObject::Create("CoinIcon");
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    auto* pulse = icon->AddConfiguredComponent<UI_IncreaseCoinsImage>([](UI_IncreaseCoinsImage& p) {
        // With linear easing the scale follows time directly: after 0.26 s of 0.5 s it is 1 + 0.5
        // * 0.52 = 1.26, within the tolerance around 1.25.
        p.springEase = engine::EaseType::Linear;
        p.fromScale = 1.0f;
        p.toScale = 1.5f;
    });
    pulse->StartAnimation();
    Seconds(0.26f);
    const float quarter = iconRect->scale.x;
    EXPECT_NEAR(quarter, 1.25f, 0.02f) << "half-way through a 0.5 s pulse";
    // One whole period later the pulse is at the same phase, hence the much tighter tolerance.
    Seconds(0.5f);
    EXPECT_NEAR(iconRect->scale.x, quarter, 0.001f) << "the pulse repeats";
    EXPECT_EQ(iconRect->scale.x, iconRect->scale.y);
    pulse->EndAnimation();
    Frames(2);
    EXPECT_EQ(iconRect->scale, Vec2(1, 1));
}

class Shine : public testing_menus::MenusWorld {
protected:
    void SetUp() override {
        MenusWorld::SetUp();
        screen = MakeCanvas("HeroPanel");
        GameObject* buttonObject = GameObject::Create("Unlock", screen->gameObject());
        buttonObject->AddComponent<engine::RectTransform>();
        button = buttonObject->AddComponent<engine::Button>();
        // The shine gets no reference to the button in its configuration; being its child is the
        // link between them.
        GameObject* shineObject = GameObject::Create("Shine", buttonObject);
        shineRect = shineObject->AddConfiguredComponent<engine::RectTransform>([](engine::RectTransform& r) {
            r.anchoredPosition = {0, 0};
            // The width sets the path: laid out at 0 and 80 wide, the shine travels between -80
            // and 80.
            r.sizeDelta = {80, 300};
        });
        shine = shineObject->AddConfiguredComponent<UI_ShinyEffect>([this](UI_ShinyEffect& s) {
            // Set and canvas together tie the shine to its screen, which is how a switched-off
            // screen holds it still.
            s.RuntimeSet = visibleSet;
            s.canvas = screen;
        });
    }
    float X() const { return shineRect->anchoredPosition.x; }

    engine::Canvas* screen = nullptr;
    engine::Button* button = nullptr;
    engine::RectTransform* shineRect = nullptr;
    UI_ShinyEffect* shine = nullptr;
};

// Counted from the start, the checks fall at 1.98 s (waiting), 2.58 s (going right), 3.73 s (going
// left), 4.33 s (back at the start) and 6.23 s (waiting again).
TEST_F(Shine, WaitsThenSweepsRightAndStraightBackLeft) {
    EXPECT_EQ(X(), -80.0f) << "one width left of where it was laid out";
    Seconds(1.98f);
    EXPECT_EQ(X(), -80.0f) << "the right-cycle delay";
    Seconds(0.6f);
    EXPECT_GT(X(), -80.0f);
    EXPECT_LT(X(), 80.0f);
    Seconds(0.6f);  // past the end of the rightward sweep
    Seconds(0.55f);
    EXPECT_GT(X(), -80.0f) << "sweeping back without a pause";
    EXPECT_LT(X(), 80.0f);
    EXPECT_EQ(shineRect->anchoredPosition.y, 0.0f) << "level all the way";
    Seconds(0.6f);
    EXPECT_EQ(X(), -80.0f);
    Seconds(1.9f);
    EXPECT_EQ(X(), -80.0f) << "waiting before the next rightward sweep";
}

TEST_F(Shine, StaysStillWhileItsButtonIsNotInteractableAndRestartsFromTheStartWhenReEnabled) {
    button->interactable = false;
    // Far longer than the delay before a sweep, so standing still here is due to the button.
    Seconds(5.0f);
    EXPECT_EQ(X(), -80.0f);

    button->interactable = true;
    Seconds(2.5f);
    // Fatal, because the return to the start checked next would mean nothing if the shine had
    // never left it.
    ASSERT_GT(X(), -80.0f) << "moving once the button can be pressed";

    // Enabling an effect that is already running acts as a restart, and the position jumps back
    // without a frame in between.
    shine->EnableAnimation(true);
    EXPECT_EQ(X(), -80.0f) << "back at the start";
    Seconds(1.9f);
    EXPECT_EQ(X(), -80.0f) << "and waiting the right-cycle delay again";
    Seconds(0.3f);
    EXPECT_GT(X(), -80.0f);
}

TEST_F(Shine, ADisabledEffectOrAHiddenScreenHoldsTheShine) {
    shine->EnableAnimation(false);
    Seconds(3.0f);
    EXPECT_EQ(X(), -80.0f);
    // Enabled again first, so that in the second half the hidden screen alone can be what holds
    // the shine.
    shine->EnableAnimation(true);
    screen->SetEnabled(false);
    Seconds(3.0f);
    EXPECT_EQ(X(), -80.0f);
}

}  // namespace
}  // namespace Kestrune
