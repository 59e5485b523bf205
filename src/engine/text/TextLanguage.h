#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The language labels are set in when their own settings name none: the
// game's localization sets it when the player's language changes. The
// version moves on every Set, so a label that built its mesh under an older
// version knows to build it again.
class TextLanguage {
public:
    // A BCP 47 tag ("en", "ja", "zh-TW", "ar"); empty for none in particular.
    static void Set(std::string tag);
    static const std::string& Get();
    static uint64_t Version();
};

}  // namespace engine
