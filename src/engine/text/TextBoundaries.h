#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Where a line may break and where one user-perceived character (a grapheme
// cluster: a base and its marks, a Thai syllable's pieces) starts, by the
// Unicode rules with ICU's dictionaries: spaces and hyphens, between CJK
// ideographs and kana, between Thai words.
class TextBoundaries {
public:
    enum : uint8_t {
        LINE_BREAK_BEFORE = 1,  // a line may start at this code point
        CLUSTER_START = 2,      // a grapheme cluster starts here
    };

    // One flag byte per code point of `text` in `flags` (resized). `language`
    // is a BCP 47 tag; it tunes the rules (Japanese punctuation) and may be empty.
    static void Find(std::u32string_view text, std::string_view language, std::vector<uint8_t>& flags);
};

}  // namespace engine
