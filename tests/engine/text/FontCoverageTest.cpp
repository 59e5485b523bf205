// Every character a player can be shown must have a glyph in a shipped font.
// The fonts in resources/Fonts are subsets cut to the sheets' characters, so a
// new or changed text can easily bring one that no font has; this reads the
// sheets and the fonts as shipped and names each such character.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// Quoted cells may hold commas, doubled quotes and line breaks; rows end in
// LF or CRLF. Throws on a quote left open, naming the line it opened on.
Rows ParseCsv(std::string_view text) {
    // Works through the text one byte at a time and is either inside quotes or outside them.
    // Commas and line ends only separate cells while outside.
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // Set by the first character of a cell or by its opening quote. It decides whether a quote
    // opens the cell or is plain text, and it tells a cell written as "" from no cell at all.
    bool cellStarted = false;
    int line = 1;
    int quoteLine = 0;
    auto endCell = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has no guaranteed content, so it is emptied before the next cell is
        // gathered.
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Has to be tested before the closing quote. In "say ""hi""" the first two of the last
            // three quotes give one quote character, and the third closes the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                // The cell stays started, so text after the closing quote is added to it: "a"b
                // reads as ab.
                quoted = false;
            } else {
                // Breaks inside a cell count too, so the line reported for an open quote is the
                // line in the file.
                if (c == '\n') ++line;
                cell += c;
            }
        } else if (c == '"' && !cellStarted) {
            quoted = cellStarted = true;
            quoteLine = line;
        } else if (c == ',') {
            endCell();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // CRLF is taken as one line end. A CR with no LF after it is kept as cell text.
            if (c == '\r') ++i;
            ++line;
            endRow();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (quoted)
        throw std::runtime_error("quote opened on line " + std::to_string(quoteLine) + " is never closed");
    // Adds a last row that has no line end. After a final line break nothing is pending, so no
    // empty row follows. A blank line elsewhere does give a row with one empty cell.
    if (cellStarted || !row.empty() || !cell.empty()) endRow();
    return rows;
}

// Rich-text tags are markup for the label, never drawn.
std::string WithoutTags(std::string_view text) {
    // Matched exactly, case included; anything else in angle brackets stays as text that will be
    // drawn.
    static const std::vector<std::string_view> exact = {"<b>", "</b>", "<br>", "</color>", "</size>"};
    // These carry a value, so the tag runs on to the next closing bracket.
    static const std::vector<std::string_view> opening = {"<color=", "<size="};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        auto tag = std::find_if(exact.begin(), exact.end(), [&](auto t) { return rest.starts_with(t); });
        if (tag != exact.end()) {
            i += tag->size();
            continue;
        }
        const bool opens =
            std::any_of(opening.begin(), opening.end(), [&](auto t) { return rest.starts_with(t); });
        // An opening tag that is never closed is not markup: it falls through and is copied, and
        // so its characters are checked for glyphs.
        if (const size_t close = rest.find('>'); opens && close != std::string_view::npos) {
            i += close + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Code points of a UTF-8 string, or none when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits give the length of the sequence. A continuation byte or a lead above
        // 0xF7 matches none of them and gives 0, which is refused.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Also refuses a sequence that the end of the text cuts short, before any of its later
        // bytes is read.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The shift leaves just the payload bits of the lead, 0x1F for two bytes. For C3 A9 that
        // gives 3, and 3 << 6 | 0x29 is U+00E9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the lowest code point that needs that many bytes. C0 AF would decode
        // to 0x2F, below 0x80, and is refused as overlong.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Surrogates are not characters of their own: ED A0 80 gives 0xD800 and is refused.
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out += code;
        i += length;
    }
    return out;
}

// Controls are layout (line breaks, tabs); bidi marks, joiners and the
// byte-order mark are hidden by the shaper and need no glyph either.
bool NeedsNoGlyph(char32_t c) {
    // Plain and no-break spaces are in none of these ranges, so a font must have them.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// Encodes one code point so that a message can show the character itself: U+0915 becomes E0 A4 95.
// It does no range check, as its input has already been through DecodeUtf8.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string CodePoint(char32_t c) {
    char buffer[16];
    // Pads to at least four digits. The longest valid code point, U+10FFFF, takes 8 characters and
    // fits the buffer easily.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The CJK faces each hold one language's characters only.
const std::map<std::string, std::string> CJK_FACE_OF_LANGUAGE = {{"JA", "jp"}, {"KO", "kr"}, {"ZH_TW", "tc"}};

// The shipped faces, opened with FreeType, grouped by weight.
class ShippedFonts {
public:
    // Opens every .ttf and .otf in the folder and reads weight and language from the file name
    // alone. It throws when a font will not open, so that a broken file is not mistaken for
    // missing characters.
    explicit ShippedFonts(const fs::path& folder) {
        if (FT_Init_FreeType(&_library) != 0) throw std::runtime_error("FreeType did not start");
        if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": no font folder");
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".ttf" || entry.path().extension() == ".otf")
                files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the order of weights, and so of messages,
        // the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            FT_Face face = nullptr;
            if (FT_New_Face(_library, file.c_str(), 0, &face) != 0)
                throw std::runtime_error(file.string() + ": FreeType cannot open it as a font");
            const std::string stem = file.stem().string();
            // The weight follows the last dash. NotoSansCJKjp-Bold gives the weight Bold and,
            // after the 11 characters of the prefix, the CJK tag jp. A name without a dash has an
            // empty weight, which then counts as a weight of its own.
            const size_t dash = stem.rfind('-');
            const std::string family = stem.substr(0, dash);
            const std::string weight = dash == std::string::npos ? "" : stem.substr(dash + 1);
            const std::string cjk = family.starts_with("NotoSansCJK") ? family.substr(11) : "";
            _faces.push_back({file.filename().string(), weight, cjk, face});
        }
    }
    // The faces go first: closing the library also frees the faces still open in it, which must
    // not be closed again afterwards.
    ~ShippedFonts() {
        for (auto& face : _faces) FT_Done_Face(face.face);
        FT_Done_FreeType(_library);
    }
    // A copy would hold the same FreeType handles and close them a second time.
    ShippedFonts(const ShippedFonts&) = delete;
    ShippedFonts& operator=(const ShippedFonts&) = delete;

    // Collected from the files themselves, so one face of a new weight is enough for every text to
    // be checked in that weight.
    std::vector<std::string> Weights() const {
        std::vector<std::string> weights;
        for (const auto& face : _faces)
            if (std::find(weights.begin(), weights.end(), face.weight) == weights.end())
                weights.push_back(face.weight);
        return weights;
    }

    // True when at least one face of this weight that the language may use has the character.
    // Katakana is covered for JA through the jp face, but not for EN_GB, which sees only the faces
    // without a CJK tag.
    bool Covers(char32_t c, const std::string& language, const std::string& weight) const {
        const auto cjk = CJK_FACE_OF_LANGUAGE.find(language);
        for (const auto& face : _faces) {
            if (face.weight != weight) continue;
            if (!face.cjk.empty() && (cjk == CJK_FACE_OF_LANGUAGE.end() || cjk->second != face.cjk)) continue;
            // FreeType returns 0 for a character the face does not map.
            if (FT_Get_Char_Index(face.face, c) != 0) return true;
        }
        return false;
    }

private:
    struct Face {
        std::string file;
        std::string weight;  // "Regular", "Bold"
        std::string cjk;     // "jp", "kr", "tc"; empty for faces every language uses
        // Owned by ShippedFonts and closed in its destructor.
        FT_Face face;
    };
    FT_Library _library = nullptr;
    std::vector<Face> _faces;
};

// The shaper splits SARA AM (Thai, Lao) into NIKHAHIT + SARA AA before it asks
// the font, so a text with one needs the glyphs of the other two.
std::u32string WithShaperDecompositions(const std::u32string& codes) {
    std::u32string out;
    for (char32_t c : codes) {
        // The original character is kept as well, so the fonts must have all three: U+0E33 becomes
        // U+0E33, U+0E4D, U+0E32.
        out += c;
        if (c == U'\u0e33') out += U"\u0e4d\u0e32";
        if (c == U'\u0eb3') out += U"\u0ecd\u0eb2";
    }
    return out;
}

// One message per text character that the fonts of its language and weight lack,
// and per sheet that cannot be read.
std::vector<std::string> UncoveredCharacters(const fs::path& sheetFolder, const ShippedFonts& fonts) {
    std::vector<std::string> problems;
    std::vector<fs::path> sheets;
    for (const auto& entry : fs::directory_iterator(sheetFolder))
        if (entry.path().extension() == ".csv") sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    // Without this an empty folder would pass, with no text checked at all.
    if (sheets.empty()) problems.push_back(sheetFolder.string() + ": no *.csv sheets");
    const std::string remedy = "; run tools/subset-fonts and commit resources/Fonts";
    for (const auto& sheet : sheets) {
        // Binary, so that line ends and UTF-8 bytes reach the parser as they are in the file.
        std::ifstream in(sheet, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Rows rows;
        try {
            rows = ParseCsv(text.str());
        } catch (const std::exception& e) {
            // One unreadable sheet is reported and passed over, so the problems in the others
            // still show.
            problems.push_back(sheet.string() + ": " + e.what());
            continue;
        }
        // A spreadsheet program may save a byte-order mark before the header.
        if (!rows.empty() && !rows[0].empty() && rows[0][0].starts_with("\xEF\xBB\xBF"))
            rows[0][0].erase(0, 3);
        // Comes after the byte-order mark is removed, or the first cell would not equal "key". The
        // other header cells are used as language names.
        if (rows.empty() || rows[0].empty() || rows[0][0] != "key") {
            problems.push_back(sheet.string() + ": the first row must be the header 'key,EN_GB,...'");
            continue;
        }
        const auto& header = rows[0];
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            // This is what a blank line parses to, and it is no error.
            if (row.size() == 1 && row[0].empty()) continue;
            // An equal cell count is what makes row[col] valid for each header column below. The
            // number reported counts rows with the header as 1, which differs from the file's line
            // once a cell holds a line break.
            if (row.size() != header.size()) {
                problems.push_back(sheet.string() + ": row " + std::to_string(r + 1) + " ('" + row[0] +
                                   "') has " + std::to_string(row.size()) + " cells, the header has " +
                                   std::to_string(header.size()));
                continue;
            }
            // Starts at 1 because column 0 holds the key, which is used only in messages.
            for (size_t col = 1; col < header.size(); ++col) {
                const std::string& language = header[col];
                const auto where = sheet.filename().string() + " " + language + " '" + row[0] + "'";
                // Tags go first, so the letters inside them ask for no glyph.
                const auto codes = DecodeUtf8(WithoutTags(row[col]));
                if (!codes) {
                    problems.push_back(where + ": not valid UTF-8");
                    continue;
                }
                // Characters already reported for this cell. The test comes before the loop over
                // weights, so a character missing in two weights gives two messages, however often
                // the cell repeats it; another cell reports it anew.
                std::u32string reported;
                for (char32_t c : WithShaperDecompositions(*codes)) {
                    if (NeedsNoGlyph(c) || reported.find(c) != std::u32string::npos) continue;
                    for (const auto& weight : fonts.Weights()) {
                        if (fonts.Covers(c, language, weight)) continue;
                        problems.push_back(where + ": " + CodePoint(c) + " '" + Utf8(c) + "' is in no " +
                                           weight + " font for " + language + remedy);
                        reported += c;
                    }
                }
            }
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

TEST(FontCoverageTest, EveryShippedTextHasAGlyphInEveryWeight) {
    const fs::path resources = fs::path(KESTRUNE_SOURCE_DIR) / "resources";
    ShippedFonts fonts(resources / "Fonts");
    const auto weights = fonts.Weights();
    // Weights come from the files found, so if all Bold fonts were gone no text would be checked
    // in Bold. These two are therefore asked for by name.
    EXPECT_NE(std::find(weights.begin(), weights.end(), "Regular"), weights.end());
    EXPECT_NE(std::find(weights.begin(), weights.end(), "Bold"), weights.end());
    const auto problems = UncoveredCharacters(resources / "Localization", fonts);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The fixture sheet has a Devanagari letter in French, katakana in English
// (the Japanese face serves JA only), a line break and markup that need no
// glyph, and the same katakana in JA, where it is covered.
TEST(FontCoverageTest, AMissingCharacterIsNamedWithItsLanguageKeyAndRemedy) {
    ShippedFonts fonts(fs::path(KESTRUNE_SOURCE_DIR) / "resources" / "Fonts");
    // The fixture sheet is checked against the shipped fonts, so the result also depends on these
    // two characters staying out of the faces every language uses.
    const auto problems = UncoveredCharacters(fs::path(KESTRUNE_FIXTURES_DIR) / "Fonts", fonts);
    const std::vector<std::string> expected = {
        "Uncovered.csv FR 'FIXTURE_DEVANAGARI': U+0915 'क' is in no Regular font for FR; run "
        "tools/subset-fonts "
        "and commit resources/Fonts",
        "Uncovered.csv FR 'FIXTURE_DEVANAGARI': U+0915 'क' is in no Bold font for FR; run tools/subset-fonts "
        "and "
        "commit resources/Fonts",
        "Uncovered.csv EN_GB 'FIXTURE_KATAKANA': U+30AD 'キ' is in no Regular font for EN_GB; run "
        "tools/subset-fonts and commit resources/Fonts",
        "Uncovered.csv EN_GB 'FIXTURE_KATAKANA': U+30AD 'キ' is in no Bold font for EN_GB; run "
        "tools/subset-fonts "
        "and commit resources/Fonts",
    };
    // Messages follow the order of sheets, rows and weights; sorting both sides leaves only their
    // content to compare.
    auto sorted = problems;
    auto wanted = expected;
    std::sort(sorted.begin(), sorted.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sorted, wanted) << Joined(problems);
}

TEST(FontCoverageTest, CsvCellsKeepCommasQuotesAndLineBreaks) {
    struct Case {
        std::string text;
        Rows rows;
    };
    // The second case ends without a line break and must still give its last row. In the last one
    // the closing comma adds a final empty cell.
    const std::vector<Case> cases = {
        {"key,EN_GB\nA,Hello\n", {{"key", "EN_GB"}, {"A", "Hello"}}},
        {"key,EN_GB\r\nA,Hello", {{"key", "EN_GB"}, {"A", "Hello"}}},
        {"\"A\",\"one, two\"\n", {{"A", "one, two"}}},
        {"A,\"say \"\"hi\"\"\"\n", {{"A", "say \"hi\""}}},
        {"A,\"two\nlines\",\"\"\n", {{"A", "two\nlines", ""}}},
        {"A,,\n", {{"A", "", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCsv(c.text), c.rows) << c.text;

    try {
        ParseCsv("key,EN_GB\nA,\"open\nB,x\n");
        ADD_FAILURE() << "an open quote was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "quote opened on line 2 is never closed");
    }
}

TEST(FontCoverageTest, TagsAreSkippedAndInvalidUtf8IsRefused) {
    // Tags vanish without leaving a space, <br> included, so "Go" and "now" join up.
    EXPECT_EQ(WithoutTags("<b>Go</b><br><color=#FF0000>now</color> <size=120%>!</size>"), "Gonow !");
    EXPECT_EQ(WithoutTags("a < b <c>"), "a < b <c>");
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80"),
              std::u32string(U"a\u00E9\u2026\U0001F600"));
    // In order: a sequence cut short, an overlong form, a surrogate, a byte that cannot lead, and
    // a second byte that is no continuation.
    for (std::string_view bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\xE2\x28\xA1"})
        EXPECT_FALSE(DecodeUtf8(bad).has_value()) << CodePoint(static_cast<unsigned char>(bad[0]));
}

}  // namespace
}  // namespace engine
