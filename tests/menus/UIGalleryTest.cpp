#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/backend/headless/ScriptedInputSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localization/LanguageCode.h"
#include "localization/Localization.h"
#include "menus/UI_GalleryList.h"

using namespace engine;

namespace {

// The gallery as a 1080x1920 phone shows it: the reference layout, so an
// output pixel is a canvas unit and the script can aim at rectangles directly.
class UIGalleryTest : public ::testing::Test {
protected:
    static ApplicationConfig Config() {
        ApplicationConfig config;
        config.headless = true;
        config.headlessDrawEveryFrame = false;
        config.windowWidth = 1080;
        config.windowHeight = 1920;
        return config;
    }

    UIGalleryTest() : app(Config()) {
        Kestrune::Localization::ForceLanguage(Kestrune::LanguageCode::EN_GB);
        loaded = app.LoadScene("Scenes/UIGallery");
        input = app.GetSystem<ScriptedInputSystem>();
        list = app.world().FindObjectOfType<Kestrune::UI_GalleryList>();
        scroll = app.world().FindObjectOfType<ScrollRect>();
        Frames(2);  // Start builds the entries; the next frame's layout places them
    }
    ~UIGalleryTest() override { Kestrune::Localization::ForceLanguage(std::nullopt); }

    template <typename T>
    T* Named(std::string_view name) {
        for (T* t : app.world().FindObjectsOfType<T>()) {
            if (t->gameObject()->Name() == name) return t;
        }
        return nullptr;
    }
    static Vec2 Centre(const Component& c) {
        const Rect r = c.gameObject()->GetComponent<RectTransform>()->CanvasRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.StepFrame();
    }
    InputTime Soon(uint64_t after) const { return InputTime::Frame(Time::FrameCount() + after); }

    Application app;
    bool loaded = false;
    ScriptedInputSystem* input = nullptr;
    Kestrune::UI_GalleryList* list = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UIGalleryTest, ListHoldsTwoHundredNumberedEntriesClippedByItsViewport) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Labels().size(), 200u);
    EXPECT_EQ(list->Labels().front()->text, "Entry 1");
    EXPECT_EQ(list->Labels()[41]->text, "Entry 42");
    EXPECT_EQ(list->Labels().back()->text, "Entry 200");

    // Laid out top to bottom by the content's layout group, which the fitter
    // grows to hold them all; only the first few fall inside the viewport.
    const Text& first = *list->Labels().front().Get();
    const Text& last = *list->Labels().back().Get();
    EXPECT_LT(Centre(first).y, Centre(*list->Labels()[1].Get()).y);
    EXPECT_TRUE(RectMask2D::IsVisibleAt(first, Centre(first)));
    EXPECT_FALSE(RectMask2D::IsVisibleAt(last, Centre(last)));
}

TEST_F(UIGalleryTest, ADragScrollsTheListAndATapClicksThePrimaryButton) {
    ASSERT_TRUE(loaded);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(scroll, nullptr);
    auto* toggle = Named<Toggle>("Toggle");
    auto* primary = Named<Button>("PrimaryButton");
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(primary, nullptr);

    // A finger pushes the list up by 400 pixels: the content follows it and
    // later entries come into view.
    const Vec2 from = Centre(*scroll);
    const float contentBefore = scroll->content->CanvasRect().y;
    input->Drag(from, from - Vec2{0, 400}, Soon(1), Soon(12));
    Frames(14);
    EXPECT_LT(scroll->content->CanvasRect().y, contentBefore - 300);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    const Text& tenth = *list->Labels()[9].Get();
    EXPECT_TRUE(RectMask2D::IsVisibleAt(tenth, Centre(tenth)));

    // The primary button is wired to switch the toggle off.
    ASSERT_TRUE(toggle->isOn);
    input->Press(Soon(1), Centre(*primary));
    input->Release(Soon(3), Centre(*primary));
    Frames(4);
    EXPECT_FALSE(toggle->isOn);

    // The disabled one answers nothing.
    toggle->SetIsOn(true);
    auto* disabled = Named<Button>("DisabledButton");
    ASSERT_NE(disabled, nullptr);
    bool clicked = false;
    disabled->onClick.AddListener([&] { clicked = true; });
    input->Press(Soon(1), Centre(*disabled));
    input->Release(Soon(3), Centre(*disabled));
    Frames(4);
    EXPECT_FALSE(clicked);
}

}  // namespace
