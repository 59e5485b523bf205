/*
 * Turns a label's UTF-8 text into code points with a style index beside each. ParseMarkup moves
 * from one '<' to the next, pushing the text between them and offering each candidate tag to
 * Parser::Apply, which changes a style stack, pushes a line feed or refuses. Push has StyleIndex
 * fold the stacks into one TextStyle, so text and styleOf grow in step. StyledText::Clear must run
 * before a Parser is used, because StyleIndex compares with an existing style from the start.
 */
#include "engine/text/Markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Longer than any tag we read: a '<' this far from its '>' is plain text.
constexpr size_t MAX_TAG_LENGTH = 64;
// Indices are stored in 16 bits: with at most 65535 styles the highest index is 65534, which still
// fits.
constexpr size_t MAX_STYLES = 0xFFFF;
constexpr float MAX_MARKUP_SIZE = 1000;

struct NamedColor {
    const char* name;
    Color color;
};

// Keep these names in lower case: ParseColor lowers the value before it compares.
constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0}},
    {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},
    {"green", {0, 0.5f, 0}},
    {"lime", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"yellow", {1, 1, 0}},
    {"cyan", {0, 1, 1}},
    {"magenta", {1, 0, 1}},
    {"orange", {1, 0.647f, 0}},
    {"purple", {0.5f, 0, 0.5f}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"gray", {0.5f, 0.5f, 0.5f}},
    {"brown", {0.647f, 0.165f, 0.165f}},
    {"pink", {1, 0.753f, 0.796f}},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// With six hex digits alpha stays at its initial 1. "#FF8000" gives the pairs 255, 128 and 0, so
// roughly {1, 0.502, 0, 1}. `out` is written only on success.
bool ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return false;
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); i += 2) {
            const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    const std::string name = Lower(value);
    for (const auto& named : NAMED_COLORS) {
        if (name == named.name) {
            out = named.color;
            return true;
        }
    }
    return false;
}

bool ParseSize(std::string_view value, float& out) {
    float v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be a number, so "12px" is refused. Writing !(v > 0) rather than v <= 0
    // also turns away NaN.
    if (ec != std::errc() || end != value.data() + value.size() || !(v > 0) || v > MAX_MARKUP_SIZE)
        return false;
    out = v;
    return true;
}

class Parser {
public:
    explicit Parser(StyledText& out) : _out(out) {}

    // True when `tag` (between '<' and '>') was markup and has been applied.
    bool Apply(std::string_view tag) {
        // Lowering keeps the length, so an offset found in `lower` is valid in `tag`, from which
        // the values are cut.
        const std::string lower = Lower(tag);
        if (lower == "br" || lower == "br/" || lower == "br /") {
            Push(U'\n');
            return true;
        }
        if (lower == "b") {
            _bold.push_back(true);
            return true;
        }
        if (lower == "/b") return Pop(_bold);
        if (lower.rfind("color=", 0) == 0) {
            Color c;
            if (!ParseColor(Unquote(tag.substr(6)), c)) return false;
            _colors.push_back(c);
            return true;
        }
        if (lower == "/color") return Pop(_colors);
        if (lower.rfind("size=", 0) == 0) {
            float s = 0;
            if (!ParseSize(Unquote(tag.substr(5)), s)) return false;
            _sizes.push_back(s);
            return true;
        }
        if (lower == "/size") return Pop(_sizes);
        return false;
    }

    void Push(char32_t cp) {
        _out.text.push_back(cp);
        _out.styleOf.push_back(StyleIndex());
    }

private:
    static std::string_view Unquote(std::string_view v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            return v.substr(1, v.size() - 2);
        return v;
    }

    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    // Builds the style from the tops of the stacks and reuses an equal one from the list.
    // Comparing with the last result first spares the search while the style does not change.
    uint16_t StyleIndex() {
        TextStyle style;
        style.bold = !_bold.empty();
        style.hasColor = !_colors.empty();
        if (style.hasColor) style.color = _colors.back();
        style.size = _sizes.empty() ? 0 : _sizes.back();
        if (style == _out.styles[_last]) return _last;
        auto it = std::find(_out.styles.begin(), _out.styles.end(), style);
        if (it == _out.styles.end()) {
            if (_out.styles.size() >= MAX_STYLES) return _last;  // absurd markup: keep the last style
            _out.styles.push_back(style);
            it = _out.styles.end() - 1;
        }
        _last = static_cast<uint16_t>(it - _out.styles.begin());
        return _last;
    }

    StyledText& _out;
    // Only the depth counts: after "<b><b>x</b>" one entry is left and the text is still bold.
    std::vector<bool> _bold;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    uint16_t _last = 0;
};

}  // namespace

void StyledText::Clear() {
    text.clear();
    styleOf.clear();
    // Index 0 must exist at once: unformatted text points to it, and so does a new Parser's _last.
    styles.assign(1, TextStyle{});
}

void ParseMarkup(std::string_view utf8, bool rich, StyledText& out) {
    out.Clear();
    if (!rich) {
        DecodeUtf8(utf8, out.text);
        out.styleOf.assign(out.text.size(), 0);
        return;
    }
    Parser parser(out);
    std::u32string literal;
    auto flush = [&] {
        for (char32_t cp : literal) parser.Push(cp);
        literal.clear();
    };
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t open = utf8.find('<', i);
        const size_t stop = open == std::string_view::npos ? utf8.size() : open;
        DecodeUtf8(utf8.substr(i, stop - i), literal);
        flush();
        if (open == std::string_view::npos) break;
        // Stopping at a second '<' keeps a stray one from swallowing a real tag: in "1 < 2 <b>"
        // the first becomes text and the second opens the tag.
        const size_t close = utf8.find_first_of("<>", open + 1);
        if (close != std::string_view::npos && utf8[close] == '>' && close - open - 1 <= MAX_TAG_LENGTH &&
            parser.Apply(utf8.substr(open + 1, close - open - 1))) {
            i = close + 1;
            continue;
        }
        parser.Push(U'<');  // not markup: the '<' is text, and reading goes on after it
        i = open + 1;
    }
}

}  // namespace engine
