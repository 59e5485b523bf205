/*
 * Checks how the term table picks, loads and switches its language, and what the strings and hero
 * names that read it show when a text is missing. Prepare resolves a device language to a
 * supported one and loads its asset from the resource store; lookups then find a text by its key's
 * position. SetCurrentLanguage and ForceLanguage can change the loaded language afterwards, which
 * raises onLanguageChanged. The singleton table, the forced language and the hero name lookup are
 * static state shared by all tests, so the fixture clears them on both sides of a test.
 */
#include "localization/Localization.h"

#include <gtest/gtest.h>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/text/TextLanguage.h"
#include "localization/LocalizedString.h"
#include "progression/HeroType.h"

using namespace Kestrune;
using engine::SystemLanguage;

namespace {

// A resource store over tiny Language assets (EN_GB, EN_US, FR, PT_BR, DE), with
// the table singleton and any forced language cleared before and after.
class LocalizationTest : public testing::Test {
protected:
    LocalizationTest() : store({std::string(KESTRUNE_FIXTURES_DIR) + "/LocalizationStore"}) { Clear(); }
    // Runs before the store member is destroyed, so the singleton table is dropped while its store
    // still exists.
    ~LocalizationTest() override { Clear(); }

    // These are three separate pieces of static state. Leaving one out would let a test's language
    // or hero names leak into the next.
    static void Clear() {
        Localization::ResetInstance();
        Localization::ForceLanguage(std::nullopt);
        HeroType::SetNameLookup({});
    }

    // Builds a table in code, so a test can choose the supported languages, the fallback and the
    // device language. The fields must be set before Prepare, which reads them. The order of the
    // keys matters, because a text is found by its key's index in the language asset.
    static std::shared_ptr<Localization> Table(std::vector<LanguageCode> languages, LanguageCode fallback,
                                               SystemLanguage device) {
        auto table = std::make_shared<Localization>();
        table->_languages = std::move(languages);
        table->_termKeys = std::vector<std::string>{"HELLO", "HERO_NIA", "QUIT"};
        table->_defaultLanguage = fallback;
        table->Prepare(device);
        return table;
    }

    // Prepare and later switches load Language assets from here, so it has to exist before a table
    // is prepared.
    engine::ResourceStore store;
};

using enum LanguageCode;

LocalizedString Str(std::string key, std::string defaultText) {
    LocalizedString s;
    s.key = std::move(key);
    s.defaultText = std::move(defaultText);
    return s;
}

TEST_F(LocalizationTest, PicksTheDeviceLanguageWithTheEnglishAndPortugueseFallbacks) {
    struct Row {
        std::vector<LanguageCode> supported;
        LanguageCode fallback;
        SystemLanguage device;
        LanguageCode expected;
    };
    // The order of the supported list does not decide: {EN_US, EN_GB} gives EN_GB for an English
    // device. With neither English present, as in {DE, FR}, the result is the fallback FR and not
    // the first entry DE.
    const std::vector<Row> rows = {
        {{EN_GB, FR}, EN_GB, SystemLanguage::English, EN_GB},
        {{EN_GB, FR}, EN_GB, SystemLanguage::French, FR},
        {{EN_GB, FR}, EN_GB, SystemLanguage::German, EN_GB},
        {{EN_US}, FR, SystemLanguage::English, EN_US},
        {{EN_US, EN_GB}, FR, SystemLanguage::English, EN_GB},  // EN_GB before EN_US
        {{DE, FR}, FR, SystemLanguage::English, FR},
        {{PT_BR, EN_GB}, EN_GB, SystemLanguage::Portuguese, PT_BR},
        {{EN_GB}, EN_GB, SystemLanguage::Portuguese, EN_GB},  // never another region's PT
        {{EN_GB, DE}, DE, SystemLanguage::Unknown, DE},
        {{EN_GB, FR}, EN_GB, SystemLanguage::ChineseTraditional, EN_GB},
    };
    for (const Row& row : rows) {
        // A language whose asset cannot be loaded would show as N, so the languages expected above
        // all need an asset in the fixture folder.
        auto table = Table(row.supported, row.fallback, row.device);
        EXPECT_EQ(table->currentLanguage(), row.expected)
            << engine::SystemLanguageName(row.device) << " -> " << LanguageCodeName(table->currentLanguage());
    }
}

TEST_F(LocalizationTest, DeviceSettingsMapToTheirCodes) {
    // Traditional Chinese has its own code, while Simplified and unspecified Chinese share ZH.
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::ChineseTraditional), ZH_TW);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::ChineseSimplified), ZH);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::Chinese), ZH);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::Basque), EU);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::SerboCroatian), SH);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::Norwegian), NO);
    EXPECT_EQ(Localization::SystemLanguageToCode(SystemLanguage::Unknown), N);
    // A number outside the enum is treated like Unknown.
    EXPECT_EQ(Localization::SystemLanguageToCode(static_cast<SystemLanguage>(999)), N);
}

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageOnlyAndLocalizedStringsFallBack) {
    auto table = Table({EN_GB, FR}, EN_GB, SystemLanguage::French);
    EXPECT_EQ((*table)["HELLO"], std::optional<std::string>("Bonjour"));
    EXPECT_EQ((*table)["NOT_A_TERM"], std::nullopt);
    EXPECT_EQ((*table)["QUIT"], std::nullopt);  // English has it; French has no text, and no fallback
    EXPECT_EQ(table->Item("HERO_NIA"), std::optional<std::string>("Nadia"));
    // Reads the supported languages in their listed order, EN_GB then FR, whatever the current
    // language is.
    EXPECT_EQ(table->TextsInEveryLanguage("HERO_NIA"), (std::vector<std::string>{"Nia", "Nadia"}));
}

TEST_F(LocalizationTest, LocalizedStringShowsItsDefaultWhereTheTableHasNothing) {
    // LocalizedString is given no table and reads the singleton, so a table made by Table() would
    // not do here.
    auto* held = Localization::instance();  // LocalizationStore/Localization.json
    ASSERT_TRUE(held);
    held->SetCurrentLanguage(FR);
    EXPECT_EQ(Str("HELLO", "Hi").text(), "Bonjour");
    // Three different gaps lead to the default text: a known key without a French text, an unknown
    // key and an empty key.
    EXPECT_EQ(Str("QUIT", "Exit").text(), "Exit");
    EXPECT_EQ(Str("NOPE", "Nope").text(), "Nope");
    EXPECT_EQ(Str("", "Plain").text(), "Plain");
}

TEST_F(LocalizationTest, RaisesOnlyWhenTheLoadedLanguageChanges) {
    auto table = Table({EN_GB, FR}, EN_GB, SystemLanguage::English);
    // The first three switches all resolve to the loaded EN_GB and leave this at 0. French raises
    // it to 1, and going back to English to 2.
    int raised = 0;
    table->onLanguageChanged.Connect([&] { ++raised; });

    table->SetCurrentLanguage(EN_GB);
    EXPECT_EQ(raised, 0);
    table->SetCurrentLanguage(DE);  // unsupported: the default, already loaded
    EXPECT_EQ(raised, 0);
    table->SetCurrentLanguage(EN);  // EN_GB again
    EXPECT_EQ(raised, 0);
    table->SetCurrentLanguage(FR);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ((*table)["HELLO"], std::optional<std::string>("Bonjour"));
    table->SetCurrentLanguage(EN);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(table->currentLanguage(), EN_GB);
    // Labels shape for the language shown.
    EXPECT_EQ(engine::TextLanguage::Get(), "en-GB");
}

TEST_F(LocalizationTest, MissingDataOrAMissingLanguageAssetLeavesEveryTextNull) {
    engine::LogCapture log;
    auto noLanguages = std::make_shared<Localization>();
    // _languages is left unset, which is enough for Prepare to log an error and leave the table
    // without a language.
    noLanguages->_termKeys = std::vector<std::string>{"HELLO"};
    noLanguages->_defaultLanguage = EN_GB;
    noLanguages->Prepare(SystemLanguage::English);
    EXPECT_EQ(noLanguages->currentLanguage(), N);
    EXPECT_EQ((*noLanguages)["HELLO"], std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs _languages, _termKeys and a _defaultLanguage"));
    noLanguages->SetCurrentLanguage(FR);  // not prepared: nothing to switch
    EXPECT_EQ(noLanguages->currentLanguage(), N);

    // N as the default counts as missing data, so nothing is loaded although the device's French
    // is supported.
    EXPECT_EQ(Table({EN_GB, FR}, N, SystemLanguage::French)->currentLanguage(), N);

    // Japanese is listed but its asset was never built.
    auto table = Table({EN_GB, JA}, EN_GB, SystemLanguage::Japanese);
    // A missing asset does not lead to the default language; the table stays at N until a switch
    // succeeds.
    EXPECT_EQ(table->currentLanguage(), N);
    EXPECT_EQ((*table)["HELLO"], std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no language asset at Languages/JA"));
    int raised = 0;
    table->onLanguageChanged.Connect([&] { ++raised; });
    table->SetCurrentLanguage(EN_GB);  // from none to one
    EXPECT_EQ(raised, 1);
    EXPECT_EQ((*table)["HELLO"], std::optional<std::string>("Hello"));
}

TEST_F(LocalizationTest, ARepeatedTermKeyKeepsTheFirst) {
    engine::LogCapture log;
    auto table = std::make_shared<Localization>();
    table->_languages = std::vector<LanguageCode>{EN_GB};
    // The repeated key still takes up its position. HELLO reads index 0 and QUIT index 2, as in
    // the usual key list. If the later HELLO won, it would read index 1, which holds the text of
    // HERO_NIA.
    table->_termKeys = std::vector<std::string>{"HELLO", "HELLO", "QUIT"};
    table->_defaultLanguage = EN_GB;
    table->Prepare(SystemLanguage::English);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "term key 'HELLO' appears twice in _termKeys (at 0 and 1)"));
    EXPECT_EQ((*table)["HELLO"], std::optional<std::string>("Hello"));
    EXPECT_EQ((*table)["QUIT"], std::optional<std::string>("Quit"));
}

TEST_F(LocalizationTest, AForcedLanguageAppliesBeforeAndAfterLoading) {
    // No table exists yet, so the choice has to be remembered and applied when instance() loads
    // one.
    Localization::ForceLanguage(FR);
    Localization* table = Localization::instance();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->currentLanguage(), FR);

    int raised = 0;
    table->onLanguageChanged.Connect([&] { ++raised; });
    // With a table already loaded, forcing a language switches it at once and notifies listeners.
    Localization::ForceLanguage(DE);
    EXPECT_EQ(table->currentLanguage(), DE);
    EXPECT_EQ(raised, 1);

    engine::LogCapture log;
    // Forcing an unsupported language does not fail: the table warns and shows its default.
    Localization::ForceLanguage(JA);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "JA is not one of the supported languages (EN_GB, FR, DE); showing EN_GB"));
    EXPECT_EQ(table->currentLanguage(), EN_GB);
}

TEST_F(LocalizationTest, HeroNamesComeFromTheHeldTable) {
    Localization::ForceLanguage(FR);
    // The test sets no name lookup itself, so the held table has to provide it.
    ASSERT_TRUE(Localization::instance());
    HeroType hero;
    hero.heroNameKey = "HERO_NIA";
    EXPECT_EQ(hero.HeroName(), std::optional<std::string>("Nadia"));
    // The name is looked up on each call, so the same hero follows the switch.
    Localization::instance()->SetCurrentLanguage(EN_GB);
    EXPECT_EQ(hero.HeroName(), std::optional<std::string>("Nia"));
    hero.heroNameKey = "QUIT";
    Localization::instance()->SetCurrentLanguage(FR);
    // While a table is held, a key without a text gives no name, neither the key itself nor the
    // English text.
    EXPECT_EQ(hero.HeroName(), std::nullopt);
    Localization::ResetInstance();  // no table held: a hero's name is its key again
    EXPECT_EQ(hero.HeroName(), std::optional<std::string>("QUIT"));
}

TEST_F(LocalizationTest, LanguageCodesHaveTheirFixedNumbersAndNames) {
    // The 205 codes are numbered 0 to 204, so 205 is the first number out of range and is named
    // like N below.
    ASSERT_EQ(LanguageCodeNames().size(), 205u);
    EXPECT_EQ(LanguageCodeNames().front(), "N");
    EXPECT_EQ(LanguageCodeNames().back(), "ZU");
    EXPECT_EQ(static_cast<int>(ZH_SG), 203);
    EXPECT_STREQ(LanguageCodeName(EN_GB), "EN_GB");
    EXPECT_STREQ(LanguageCodeName(static_cast<LanguageCode>(205)), "N");
    EXPECT_EQ(ParseLanguageCode("PT_BR"), PT_BR);
    // Parsing is case-sensitive.
    EXPECT_EQ(ParseLanguageCode("pt_BR"), std::nullopt);
    // Tags use a hyphen and a lower-case language part. IW becomes he, the current code for
    // Hebrew, and N has an empty tag.
    for (auto [code, tag] : {std::pair{EN_GB, "en-GB"}, {ZH_TW, "zh-TW"}, {JA, "ja"}, {IW, "he"}, {N, ""}}) {
        EXPECT_EQ(LanguageTag(code), tag) << LanguageCodeName(code);
    }
    // Assets name the code by text.
    auto french = store.Load<Language>("Languages/FR");
    ASSERT_TRUE(french);
    EXPECT_EQ(french->language, FR);
}

TEST_F(LocalizationTest, LocalizedStringLogsItsTermAndWarnsOfGapsAndClashes) {
    engine::LogCapture log;
    // Collects key and default text. A repeat with the same text is accepted silently, one with
    // another text warns and keeps the first, and an empty key warns and adds nothing. Only PLAY
    // with "Play" is left at the end.
    std::map<std::string, std::string> terms;
    Str("PLAY", "Play").LogTerms(terms);
    Str("PLAY", "Play").LogTerms(terms);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    Str("PLAY", "Go").LogTerms(terms);
    Str("", "Orphan").LogTerms(terms);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Duplicate key on object localized string: PLAY: Go"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Empty key on localized string: Orphan"));
    EXPECT_EQ(terms, (std::map<std::string, std::string>{{"PLAY", "Play"}}));
}

}  // namespace
