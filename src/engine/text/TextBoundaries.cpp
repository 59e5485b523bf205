/*
 * Flags the code points where a line may break or a grapheme cluster starts. TextBoundaries::Find
 * converts the text to UTF-16 with a map back to code points, and Mark walks an ICU iterator over
 * it once for line breaks and once for clusters. Iterators keeps the open pair between calls; if
 * it cannot open, Find falls back to a rule based on spaces. The iterators and both buffers are
 * static, so one call must finish before the next begins.
 */
#include "engine/text/TextBoundaries.h"

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Opening an ICU iterator loads its rules: keep one of each kind per locale
// and only hand it new text.
class Iterators {
public:
    ~Iterators() { Close(); }

    // Only the latest locale's pair is held, so alternating between languages reopens both each
    // time. Close clears the two pointers together, which is why testing `line` alone is enough.
    // After a failure both are null and the next call tries again, but the error is logged once.
    bool Prepare(std::string_view language) {
        std::string locale(language);
        for (char& c : locale) {
            if (c == '-') c = '_';
        }
        if (line && locale == _locale) return true;
        Close();
        _locale = locale;
        UErrorCode status = U_ZERO_ERROR;
        line = ubrk_open(UBRK_LINE, _locale.c_str(), nullptr, 0, &status);
        if (U_FAILURE(status)) line = nullptr;
        status = U_ZERO_ERROR;
        cluster = ubrk_open(UBRK_CHARACTER, _locale.c_str(), nullptr, 0, &status);
        if (U_FAILURE(status)) cluster = nullptr;
        if (!line || !cluster) {
            if (!_warned)
                Log::Error(std::string("ICU break iterators could not open: ") + u_errorName(status));
            _warned = true;
            Close();
            return false;
        }
        return true;
    }

    UBreakIterator* line = nullptr;
    UBreakIterator* cluster = nullptr;

private:
    void Close() {
        if (line) ubrk_close(line);
        if (cluster) ubrk_close(cluster);
        line = cluster = nullptr;
    }

    std::string _locale;
    bool _warned = false;
};

// ICU reports offsets in UTF-16 units, and codePointAt turns them into flag indices. The last
// boundary equals the text's length and has no code point, so it is skipped.
void Mark(UBreakIterator* it, const std::vector<UChar>& utf16, const std::vector<int>& codePointAt,
          uint8_t flag, std::vector<uint8_t>& flags) {
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, utf16.data(), static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status)) return;
    for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it)) {
        if (b >= 0 && b < static_cast<int32_t>(utf16.size())) flags[codePointAt[b]] |= flag;
    }
}

}  // namespace

void TextBoundaries::Find(std::u32string_view text, std::string_view language, std::vector<uint8_t>& flags) {
    flags.assign(text.size(), 0);
    if (text.empty()) return;
    static Iterators iterators;
    if (!iterators.Prepare(language)) {
        // Without ICU, every code point is its own cluster and spaces end words.
        for (size_t i = 0; i < text.size(); ++i) {
            flags[i] = CLUSTER_START;
            // In "a b" only 'b' gets the break flag; in a row of spaces none does, so the row
            // stays with the word before it.
            if (i > 0 && text[i - 1] == U' ' && text[i] != U' ') flags[i] |= LINE_BREAK_BEFORE;
        }
        return;
    }
    static std::vector<UChar> utf16;
    static std::vector<int> codePointAt;  // UTF-16 index -> code point index
    utf16.clear();
    codePointAt.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Lone surrogates and values past the Unicode range become U+FFFD, which keeps the UTF-16
        // well formed and the indices aligned.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xD83D 0xDE00, and both units map to the same code point.
            utf16.push_back(static_cast<UChar>(0xD800 + ((cp - 0x10000) >> 10)));
            utf16.push_back(static_cast<UChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            codePointAt.push_back(static_cast<int>(i));
            codePointAt.push_back(static_cast<int>(i));
        } else {
            utf16.push_back(static_cast<UChar>(cp));
            codePointAt.push_back(static_cast<int>(i));
        }
    }
    Mark(iterators.line, utf16, codePointAt, LINE_BREAK_BEFORE, flags);
    Mark(iterators.cluster, utf16, codePointAt, CLUSTER_START, flags);
    flags[0] &= static_cast<uint8_t>(~LINE_BREAK_BEFORE);  // not a break: the line starts there anyway
}

}  // namespace engine
