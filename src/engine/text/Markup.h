#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// How one stretch of rich text differs from its label's settings.
struct TextStyle {
    bool bold = false;
    bool hasColor = false;
    Color color = Color::White();  // when hasColor
    float size = 0;                // em size in the label's units; 0: the label's

    bool operator==(const TextStyle&) const = default;
};

// Text with its markup taken out: code points, and for each the index of its style.
struct StyledText {
    std::u32string text;
    std::vector<uint16_t> styleOf;  // one per code point of `text`
    std::vector<TextStyle> styles;  // styles[0] is the plain style

    void Clear();
};

// Reads `utf8` into `out`. With `rich`, the tags <b> </b>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name> </color>, <size=N> </size> and <br> are
// markup; any other tag, a tag without its '>', a bad value or a closing tag
// with nothing open stays in the text as it was written. A tag left open
// lasts to the end of the text.
void ParseMarkup(std::string_view utf8, bool rich, StyledText& out);

}  // namespace engine
