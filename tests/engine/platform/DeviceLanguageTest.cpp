/*
 * Checks how locale names become language settings, from a single name up to the device's own
 * preference list. A table covers single names, a second test covers lists in which unknown
 * entries are passed over, and the last one sets the process environment and reads the result
 * through the platform layer. The environment is shared by the whole process, so that test saves
 * and restores it.
 */
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::SystemLanguage;

TEST(DeviceLanguage, LocalesMapToTheDeviceLanguageSettings) {
    // Case and the separator after the language do not matter, and older codes such as "iw" give
    // the same result as "he". The code has to match as a whole: "eng" is not shortened to "en".
    const std::vector<std::pair<std::string, SystemLanguage>> cases = {
        {"en", SystemLanguage::English},
        {"en_US", SystemLanguage::English},
        {"de-DE", SystemLanguage::German},
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"pt_BR", SystemLanguage::Portuguese},
        {"PT_pt", SystemLanguage::Portuguese},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides before the region
        {"he", SystemLanguage::Hebrew},
        {"iw_IL", SystemLanguage::Hebrew},
        {"nb_NO", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},
        {"in", SystemLanguage::Indonesian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"eu_ES", SystemLanguage::Basque},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"eng", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(engine::SystemLanguageFromLocale(locale), expected)
            << "'" << locale << "' gave "
            << engine::SystemLanguageName(engine::SystemLanguageFromLocale(locale));
    }
}

TEST(DeviceLanguage, TheFirstKnownPreferredLocaleWins) {
    // "C" and "xx" both map to Unknown and are skipped, so "ja_JP" wins although "en_US" is known
    // too.
    EXPECT_EQ(engine::SystemLanguageFromLocales({"C", "xx", "ja_JP", "en_US"}), SystemLanguage::Japanese);
    EXPECT_EQ(engine::SystemLanguageFromLocales({}), SystemLanguage::Unknown);
    EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(DeviceLanguage, ReadsTheEnvironmentsLocaleWithoutAWindow) {
    // On this platform SDL reads LANG (here "C", which it leaves out), then the LANGUAGE
    // list; the first language we know wins.
    const std::string language = std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "";
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string lang = std::getenv("LANG") ? std::getenv("LANG") : "";
    ::setenv("LANGUAGE", "xx:pt_BR:en_US", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    const std::vector<std::string> preferred = engine::PreferredLocales();
    const engine::SystemLanguage device = engine::DeviceLanguage();
    // Restored before the first ASSERT, which would leave the test early and let the changed
    // values reach later tests. An empty copy is treated as not set.
    language.empty() ? ::unsetenv("LANGUAGE") : ::setenv("LANGUAGE", language.c_str(), 1);
    lang.empty() ? ::unsetenv("LANG") : ::setenv("LANG", lang.c_str(), 1);
    ASSERT_FALSE(preferred.empty());
    // The preferred list keeps languages that have no setting; DeviceLanguage is what passes over
    // "xx" and settles on "pt_BR".
    EXPECT_EQ(preferred.front(), "xx");
    EXPECT_EQ(device, SystemLanguage::Portuguese);
}

}  // namespace
