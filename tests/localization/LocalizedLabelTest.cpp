/*
 * Checks the binder components that keep a text or rich-text label in the table's current
 * language. A binder sits on the same object as its label, fills it from its key and listens to
 * onLanguageChanged until it is destroyed. Table and binder can go in either order, and the tests
 * cover both. Destruction takes effect in a frame step, so a test calls StepFrame after Destroy
 * before it looks at the result.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "localization/Localization.h"
#include "localization/LocalizedRichText.h"
#include "localization/LocalizedText.h"

using namespace Kestrune;
using engine::GameObject;

namespace {

// A headless application over the tiny table in tests/fixtures/LocalizationStore,
// starting in English.
class LocalizedLabelTest : public testing::Test {
protected:
    // The application is constructed before this body runs, so its store is in place when a binder
    // first asks for the table. Forcing English makes the starting texts independent of the
    // device.
    LocalizedLabelTest() : app(Config()) {
        Localization::ResetInstance();
        Localization::ForceLanguage(LanguageCode::EN_GB);
    }
    // Drops the table before the app member is destroyed, so binders still alive at that point
    // outlive their table.
    ~LocalizedLabelTest() override {
        Localization::ResetInstance();
        Localization::ForceLanguage(std::nullopt);
    }

    static engine::ApplicationConfig Config() {
        engine::ApplicationConfig config;
        config.headless = true;
        config.resourceRoots = {std::string(KESTRUNE_FIXTURES_DIR) + "/LocalizationStore"};
        return config;
    }

    // The label is added first because the binder looks for it on its own object and warns if
    // there is none. The key is set in the configuring callback, so the label already shows its
    // text when this returns.
    template <typename Label, typename Binder>
    static Binder* MakeLabel(const std::string& name, const std::string& key) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Label>();
        return go->AddConfiguredComponent<Binder>([&](Binder& b) { b.key = key; });
    }

    engine::Application app;
};

TEST_F(LocalizedLabelTest, LabelsFollowALanguageSwitchUntilDestroyed) {
    auto* hello = MakeLabel<engine::Text, LocalizedText>("Hello", "HELLO");
    auto* quit = MakeLabel<engine::Text, LocalizedText>("Quit", "QUIT");
    auto* rich = MakeLabel<engine::RichText, LocalizedRichText>("Rich", "HERO_NIA");
    auto* gone = MakeLabel<engine::Text, LocalizedText>("Gone", "HELLO");
    EXPECT_EQ(hello->text(), "Hello");
    EXPECT_EQ(rich->text(), "Nia");
    EXPECT_EQ(quit->text(), "Quit");
    // Watches the label after its binder is gone, to show that the label survives and keeps its
    // old text.
    engine::Ref<engine::Text> goneLabel = gone->gameObject()->GetComponent<engine::Text>();

    GameObject::Destroy(gone);  // the binder only; its label stays
    app.StepFrame();
    ASSERT_TRUE(goneLabel);

    Localization::instance()->SetCurrentLanguage(LanguageCode::FR);
    EXPECT_EQ(hello->gameObject()->GetComponent<engine::Text>()->text, "Bonjour");
    EXPECT_EQ(rich->gameObject()->GetComponent<engine::RichText>()->text, "Nadia");
    EXPECT_EQ(quit->text(), "");  // no French text: an empty label
    EXPECT_EQ(goneLabel->text, "Hello");
    // Four binders connected and one was destroyed, so three handlers remain. Destroying the hello
    // object below leaves two.
    EXPECT_EQ(Localization::instance()->onLanguageChanged.Count(), 3u);

    GameObject::Destroy(hello->gameObject());
    app.StepFrame();
    Localization::instance()->SetCurrentLanguage(LanguageCode::DE);  // nothing left to call on the dead label
    EXPECT_EQ(Localization::instance()->onLanguageChanged.Count(), 2u);
    // HERO_NIA has no German text, so the label is emptied and does not keep "Nadia".
    EXPECT_EQ(rich->text(), "");
}

TEST_F(LocalizedLabelTest, ABinderWithoutItsLabelSaysSoAndLogsTerms) {
    engine::LogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    auto* binder =
        bare->AddConfiguredComponent<LocalizedRichText>([](LocalizedRichText& b) { b.key = "HELLO"; });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No rich-text label on object Bare"));
    // Without a label the binder reports empty text, although its key has one in the table.
    EXPECT_EQ(binder->text(), "");

    auto* hello = MakeLabel<engine::Text, LocalizedText>("Title", "HELLO");
    auto* other = MakeLabel<engine::Text, LocalizedText>("Subtitle", "HELLO");
    auto* blank = MakeLabel<engine::Text, LocalizedText>("Blank", "");
    std::map<std::string, std::string> terms;
    hello->LogTerms(terms);
    // Changes the shown text but not the key, so two labels now share HELLO with different texts.
    // LogTerms warns about that and keeps the first text.
    other->SetText(std::string("Hello again"));
    other->LogTerms(terms);
    blank->LogTerms(terms);
    EXPECT_EQ(terms, (std::map<std::string, std::string>{{"HELLO", "Hello"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Duplicate key on object Subtitle: HELLO"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Empty key on object Blank"));
}

TEST_F(LocalizedLabelTest, ATableDroppedFirstLeavesBindersSafe) {
    auto* hello = MakeLabel<engine::Text, LocalizedText>("Hello", "HELLO");
    // The binder is still connected to the table at this point.
    Localization::ResetInstance();
    GameObject::Destroy(hello->gameObject());
    app.StepFrame();  // OnDestroy disconnects from a table that is gone
    // Getting here without a crash is the whole check.
    SUCCEED();
}

}  // namespace
