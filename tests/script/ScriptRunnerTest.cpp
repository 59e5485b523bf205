/*
 * Plays parsed scripts against a running headless application and checks what they did to the
 * scene or how they failed. The fixture loads a small scene of buttons in a forced language,
 * Play() parses and runs a script, and Shown() reads the outcome from the scene's objects. Failure
 * texts are compared in full in one test, including the list of labels on screen. The last test
 * leaves the fixture aside and plays a real level through LevelSession.
 */
#include "script/ScriptRunner.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/LevelSession.h"
#include "localization/Localization.h"
#include "script/ObjectPath.h"
#include "script/ScriptParser.h"
#include "support/TestApp.h"

namespace Kestrune {
namespace {

// Two buttons labelled from the translation sheets (UI_YES over UI_CANCEL),
// a third "yes" faded out where it cannot be touched, and the answers the
// buttons switch on.
class ScriptRunnerTest : public ::testing::TestWithParam<LanguageCode> {
protected:
    void SetUp() override {
        // The language is forced before the scene loads, so its labels come up translated.
        // Clearing the current level is what lets the failure test expect "no level is in play".
        Localization::ResetInstance();
        Localization::ForceLanguage(GetParam());
        GameManager::SetCurrentLevel(nullptr, {}, 0, nullptr);
        auto config = testing_support::FixtureConfig();
        config.windowWidth = 540;
        config.windowHeight = 1200;  // 20:9: canvas units, output and layout pixels all differ
        config.headlessDrawEveryFrame = false;
        app = std::make_unique<engine::Application>(config);
        ASSERT_TRUE(app->LoadScene("ScriptButtons"));
    }
    void TearDown() override {
        // The application goes first, while the localization it was built with is still in place.
        app.reset();
        Localization::ResetInstance();
        Localization::ForceLanguage(std::nullopt);
    }

    // Parse errors and run errors both end up in failure, so tests need only one check. Each call
    // makes a new runner on the same application, so a second script carries on from the screen
    // the first one left.
    bool Play(const std::string& text, std::string& failure, float patience = 1.0f) {
        std::vector<ScriptStep> steps;
        std::vector<std::string> errors;
        if (!ScriptParser::Parse(text, {"t.script", false}, steps, errors)) {
            failure = errors.front();
            return false;
        }
        ScriptRunner::Options options;
        options.fileName = "t.script";
        options.patienceSeconds = patience;
        ScriptRunner runner(*app, options);
        return runner.Run(steps, failure);
    }
    // A path that finds no object counts as not shown, just like an inactive one.
    static bool Shown(const char* path) {
        engine::GameObject* g = ObjectPath::Find(path);
        return g && g->activeInHierarchy();
    }

    std::unique_ptr<engine::Application> app;
};

TEST_P(ScriptRunnerTest, TapsTheVisibleControlByItsWordsInTheLanguageShown) {
    std::string failure;
    // In the Japanese run the button reads "はい", so the English word has to be matched through its
    // translation. The lower-case "yes" also shows that case is ignored.
    ASSERT_TRUE(Play("tap yes\nexpect Said yes\n", failure)) << failure;
    EXPECT_TRUE(Shown("Menu/Answers/SaidYes"));
    EXPECT_FALSE(Shown("Menu/Answers/OldYes")) << "the faded-out button took the tap";
    EXPECT_FALSE(Shown("Menu/Answers/Cancelled"));

    // The label as the player reads it works too, in either language.
    const std::string cancel = ObjectPath::Find("Menu/Cancel/Label")->GetComponent<engine::Text>()->text;
    EXPECT_EQ(cancel, GetParam() == LanguageCode::JA ? "キャンセル" : "Cancel");
    ASSERT_TRUE(Play("tap " + cancel + "\nexpect CANCELLED\n", failure)) << failure;
    EXPECT_TRUE(Shown("Menu/Answers/Cancelled"));
}

TEST_P(ScriptRunnerTest, TapsAnObjectByItsPath) {
    std::string failure;
    ASSERT_TRUE(Play("tap #Menu/Cancel\n", failure)) << failure;
    EXPECT_TRUE(Shown("Menu/Answers/Cancelled"));
    EXPECT_FALSE(Shown("Menu/Answers/SaidYes"));
}

TEST_P(ScriptRunnerTest, AFailingLineNamesItselfAndWhatWasOnScreen) {
    const bool ja = GetParam() == LanguageCode::JA;
    // Labels are listed from top to bottom. The faded-out third button is missing from the list
    // because a player could not touch it.
    const std::string onScreen = ja ? "\"はい\", \"キャンセル\"" : "\"Yes\", \"Cancel\"";
    struct Case {
        const char* script;
        std::string failure;
    };
    const Case cases[] = {
        {"tap Yes\nexpect Goodbye\n",
         "t.script:2: expect Goodbye: no visible label reads 'Goodbye'; on screen: " + onScreen +
             ", \"Said yes\""},
        {"tap Goodbye\n",
         "t.script:1: tap Goodbye: no visible control reads 'Goodbye'; on screen: " + onScreen},
        {"tap #Menu/Answers/SaidYes\n",
         "t.script:1: tap #Menu/Answers/SaidYes: 'Menu/Answers/SaidYes' is not active; on screen: " +
             onScreen},
        {"tap #Menu/Nowhere\n",
         "t.script:1: tap #Menu/Nowhere: no object 'Menu/Nowhere'; on screen: " + onScreen},
        {"expect-level Graveyard/L01\n", "t.script:1: expect-level Graveyard/L01: no level is in play"},
        {"shoot 10\n", "t.script:1: shoot 10: no hero is in play; no level is in play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The scene is rebuilt for each case, since the tap in the first one leaves "Said yes" on
        // screen, which would then turn up in the later lists.
        TearDown();
        SetUp();
        std::string failure;
        EXPECT_FALSE(Play(c.script, failure, 0.5f));
        EXPECT_EQ(failure, c.failure);
    }
}

TEST_P(ScriptRunnerTest, ATapWaitsForAControlThatIsSwitchedOn) {
    ObjectPath::Find("Menu/Cancel")->SetActive(false);
    std::string failure;
    // The button is inactive for the whole run, so the tap gives up once its half second of
    // patience is spent. The same script works after the button is switched back on.
    EXPECT_FALSE(Play("tap Cancel\n", failure, 0.5f));
    EXPECT_NE(failure.find("no visible control reads 'Cancel'"), std::string::npos) << failure;
    ObjectPath::Find("Menu/Cancel")->SetActive(true);
    EXPECT_TRUE(Play("tap Cancel\n", failure)) << failure;
}

// The group menu builds its buttons in a behaviour's update, and a layout
// group places them only when the frame is drawn or the next input comes: a
// tap the moment one shows must land where it will be, not where it was made.
TEST_P(ScriptRunnerTest, TapsAControlWhereItsLayoutPutsItTheFrameItIsSwitchedOn) {
    // This frame lets the scene settle first. No frame runs between SetActive and Play(), so the
    // runner itself has to cope with a button whose layout is still pending.
    app->StepFrame();
    ObjectPath::Find("Menu/List/Late")->SetActive(true);
    std::string failure;
    EXPECT_TRUE(Play("tap Late\nexpect Tapped late\n", failure)) << failure;
}

// Each TEST_P runs once per language. Googletest needs unique test names, so another language must
// get its own branch in the lambda or it would also be called EN_GB.
INSTANTIATE_TEST_SUITE_P(Languages, ScriptRunnerTest,
                         ::testing::Values(LanguageCode::EN_GB, LanguageCode::JA),
                         [](const auto& info) { return info.param == LanguageCode::JA ? "JA" : "EN_GB"; });

// A level's stored solution played by the script wins it.
TEST(ScriptRunnerLevelTest, ShootsTheLevelsSolutionThroughTheInput) {
    LevelSession session({});
    std::string error;
    ASSERT_TRUE(session.Load("Graveyard/L01", error)) << error;
    std::vector<ScriptStep> steps;
    std::vector<std::string> errors;
    // Angles run counter-clockwise from the right, so -16 aims slightly downwards. The wait gives
    // the shot time to play out before the outcome is read.
    ASSERT_TRUE(ScriptParser::Parse("expect-level Graveyard/L01\nshoot -16\nwait 4\n", {}, steps, errors));
    ScriptRunner runner(session.app(), {});
    std::string failure;
    ASSERT_TRUE(runner.Run(steps, failure)) << failure;
    EXPECT_EQ(session.outcome(), LevelSession::Outcome::Won);
    EXPECT_EQ(session.ShotsUsed(), 1);
}

}  // namespace
}  // namespace Kestrune
