/*
 * Lays text out with HarfBuzz and FriBidi and turns it into textured triangles. BuildTextMesh
 * makes a Layout, calls Prepare once for markup, paragraphs, directions and boundaries, then Lay
 * for each size it tries. Lay runs Itemise, Shape, BreakLines and Measure in that order, since
 * each reads what the one before left in the shared Workspace; the last Lay also runs Place.
 * EmitLayer then turns the placed glyphs into quads through the GlyphAtlas. The Workspace is
 * static, so its contents hold only until the next build or measurement.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontChain.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Markup.h"
#include "engine/text/TextBoundaries.h"
#include "engine/text/TextLanguage.h"

namespace engine {
namespace {

constexpr const char* DEFAULT_CHAIN = "Fonts/Default";
// Room for rounding when a line is compared with its box, in pixels.
constexpr float FIT_SLACK = 0.01f;
// Upper bound for PixelSizeAt, whatever the label size, size tag and scale multiply to.
constexpr int MAX_PIXEL_SIZE = 2048;

// One shaped glyph, with the code point it came from (its cluster).
struct ShapedGlyph {
    // Index 0 is the font's missing-glyph box: Place leaves it undrawn but still moves the pen by
    // its advance.
    uint32_t index = 0;
    int cluster = 0;  // code point index in the whole text
    float advance = 0;
    Vec2 offset;  // pixels, y up as HarfBuzz gives it
};

// Code points [begin, end) of one paragraph set in one face, script,
// direction and size; glyphs in logical order.
struct TextRun {
    // Half-open code point range, as in Line, Paragraph and Piece.
    int begin = 0, end = 0;
    const Font* font = nullptr;  // null: no face has these characters
    int pixelSize = 0;
    bool rtl = false;
    // Bidi embedding level: even runs read left to right, odd ones right to left. OrderPieces
    // sorts by it.
    int level = 0;
    // Range in Workspace::glyphs, filled by Shape; it stays empty for a run without a face.
    int glyphBegin = 0, glyphEnd = 0;
};

struct Line {
    // The spaces left out here still belong to this line, so the next one does not start with
    // them.
    int begin = 0, end = 0;  // code points, trailing spaces left out
    int paragraph = 0;
    bool forced = false;  // a word was cut between clusters to fit
    float width = 0;
    float ascent = 0, descent = 0, gap = 0;  // pixels, descent positive
};

// The separator that ends a paragraph lies outside its range, so an empty paragraph has begin
// equal to end.
struct Paragraph {
    int begin = 0, end = 0;
    bool rtl = false;
};

struct PlacedGlyph {
    const Font* font;
    uint32_t index;
    int pixelSize;
    int x, y;  // the pen on the baseline, whole pixels
    Color color;
};

// Everything one build works in, kept between builds so a rebuild reuses its storage.
struct Workspace {
    // The vectors from bidiTypes to boundaries, apart from runs, are indexed by code point of
    // styled.text. Prepare fills the bidi data and the boundaries once, while each Lay redoes the
    // scripts, faces, sizes and advances.
    StyledText styled;
    std::vector<Paragraph> paragraphs;
    std::vector<FriBidiCharType> bidiTypes;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<hb_script_t> scripts;
    std::vector<const Font*> fontOf;
    std::vector<int> pixelSizeOf;
    std::vector<float> advanceOf;  // pixels each code point moves the pen (its cluster's first carries it)
    std::vector<uint8_t> boundaries;
    std::vector<TextRun> runs;
    std::vector<ShapedGlyph> glyphs;
    std::vector<Line> lines;
    std::vector<PlacedGlyph> placed;
    std::vector<const Font*> regularFaces, boldFaces;
    // The part of one run that falls on one line; `run` is an index into runs.
    struct Piece {
        int run, begin, end, level;
    };
    std::vector<Piece> pieces;
    hb_buffer_t* buffer = hb_buffer_create();
};

// One instance serves both BuildTextMesh and MeasureText. A second Layout overwrites what the
// first one left, so results must be copied out before another starts.
Workspace& Work() {
    static Workspace w;
    return w;
}

// BreakLines lets these characters hang past the edge and trims them from a line's end, and
// Prepare does not count them as missing.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A);
}

// Joiners, selectors and other invisible format characters: never missing, and they follow their base.
bool IsFormat(char32_t c) {
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF || c == 0x2060 || c == 0xAD;
}

bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

// Itemise gives these no face, so they produce no glyph and no advance.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// A chain that loaded is kept for the rest of the run. A failed load is tried again on the next
// call, but reported once. The cast gives null when the asset is of another type, which counts as
// not loaded.
std::shared_ptr<FontChain> DefaultChain() {
    static std::shared_ptr<FontChain> chain;
    static bool reported = false;
    if (chain) return chain;
    // The running app's store first (it may hold a game's own chain); then
    // the engine's resources, for tools and tests whose store lacks fonts.
    std::string error;
    if (ResourceStore* store = ResourceStore::Current()) {
        chain = std::dynamic_pointer_cast<FontChain>(store->Load(DEFAULT_CHAIN, typeid(FontChain), &error));
    }
    if (!chain) {
        ResourceStore own({ResourceStore::DefaultRoot()});
        chain = std::dynamic_pointer_cast<FontChain>(own.Load(DEFAULT_CHAIN, typeid(FontChain), &error));
    }
    if (!chain && !reported) {
        reported = true;
        Log::Error("Text has no fonts: the default font chain did not load: " + error);
    }
    return chain;
}

class Layout {
public:
    // `settings` is kept by reference and has to outlive the Layout. The constructor also fills
    // the Workspace's two face lists, which FontFor and Measure read later.
    Layout(const TextSettings& settings, Vec2 box, Workspace& w)
        : _settings(settings),
          _box(box),
          _w(w),
          _rtlRequested(settings.direction == TextDirection::RightToLeft) {
        _language = settings.language.empty() ? TextLanguage::Get() : settings.language;
        _hbLanguage =
            _language.empty() ? hb_language_get_default() : hb_language_from_string(_language.c_str(), -1);
        std::shared_ptr<FontChain> chain = settings.fonts ? settings.fonts : DefaultChain();
        // The raw pointer stays good after the local handle goes, because settings.fonts or the
        // static in DefaultChain still owns the chain.
        _chain = chain.get();
        if (_chain) {
            _chain->Faces(false, _language, _w.regularFaces);
            _chain->Faces(true, _language, _w.boldFaces);
        } else {
            // The lists may still hold faces from an earlier build, so they are emptied when there
            // is no chain.
            _w.regularFaces.clear();
            _w.boldFaces.clear();
        }
    }

    // Splits the text into paragraphs and resolves their directions; once per build.
    void Prepare(std::string_view text) {
        ParseMarkup(text, _settings.rich, _w.styled);
        const std::u32string& t = _w.styled.text;
        const int n = static_cast<int>(t.size());
        _w.paragraphs.clear();
        // Separators belong to no paragraph and keep this level 0.
        _w.levels.assign(n, 0);
        _w.bidiTypes.resize(n);
        _w.brackets.resize(n);
        int begin = 0;
        // Running one step past the end closes the last paragraph. Empty text thus gives one empty
        // paragraph, and "a\n" gives [0,1) and [2,2), which leaves a blank last line.
        for (int i = 0; i <= n; ++i) {
            if (i < n && t[i] != U'\n' && t[i] != 0x2028 && t[i] != 0x2029) continue;
            Paragraph p{begin, i, false};
            ResolveBidi(p);
            _w.paragraphs.push_back(p);
            begin = i + 1;
        }
        TextBoundaries::Find(t, _language, _w.boundaries);
        // Counted here and not in Lay, because whether a face exists does not depend on the size.
        // Passing no previous face makes FontFor search the lists themselves.
        _missing = 0;
        for (int i = 0; i < n; ++i) {
            const char32_t c = t[i];
            if (!IsControl(c) && !IsFormat(c) && !IsSpace(c) && c != 0x2028 && c != 0x2029 &&
                !FontFor(i, c, nullptr))
                ++_missing;
        }
    }

    // Lays the prepared text out with every size multiplied by `scale`;
    // `emit` also places the glyphs for drawing.
    void Lay(float scale, bool emit) {
        // May be called again with another scale after a single Prepare: each stage clears or
        // overwrites its own results. Place output is from the last call with `emit` set.
        _scale = scale;
        Itemise();
        Shape();
        BreakLines();
        Measure();
        if (emit) Place();
    }

    // Does the last layout fit the box (and keep its words whole)?
    bool Fits() const {
        // A box side of zero or less sets no limit. A forced cut counts as not fitting, so best
        // fit shrinks the text before it splits a word.
        if (_box.x > 0 && _extent.x > _box.x + FIT_SLACK) return false;
        if (_box.y > 0 && _extent.y > _box.y + FIT_SLACK) return false;
        return std::none_of(_w.lines.begin(), _w.lines.end(), [](const Line& l) { return l.forced; });
    }

    Vec2 extent() const { return _extent; }
    int missing() const { return _missing; }
    int lineCount() const { return static_cast<int>(_w.lines.size()); }

private:
    // Writes the embedding levels for the paragraph's code points and settles its direction.
    // `base` goes in as the requested direction, or neutral for automatic, and comes back as the
    // one FriBidi resolved.
    void ResolveBidi(Paragraph& p) {
        const int len = p.end - p.begin;
        FriBidiParType base = _settings.direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                              : _settings.direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                                  : FRIBIDI_PAR_ON;
        if (len <= 0) {
            // There are no characters to judge by, so only an explicit right-to-left setting makes
            // an empty paragraph right to left.
            p.rtl = _rtlRequested;
            return;
        }
        const auto* chars = reinterpret_cast<const FriBidiChar*>(_w.styled.text.data() + p.begin);
        fribidi_get_bidi_types(chars, len, _w.bidiTypes.data() + p.begin);
        fribidi_get_bracket_types(chars, len, _w.bidiTypes.data() + p.begin, _w.brackets.data() + p.begin);
        if (!fribidi_get_par_embedding_levels_ex(_w.bidiTypes.data() + p.begin, _w.brackets.data() + p.begin,
                                                 len, &base, _w.levels.data() + p.begin)) {
            // If FriBidi fails, the paragraph is set plainly left to right, with no half-written
            // levels left behind.
            std::fill(_w.levels.begin() + p.begin, _w.levels.begin() + p.end, FriBidiLevel(0));
            base = FRIBIDI_PAR_LTR;
        }
        p.rtl = FRIBIDI_IS_RTL(base);
    }

    const TextStyle& StyleAt(int i) const { return _w.styled.styles[_w.styled.styleOf[i]]; }

    // The first face of the chain with a glyph for `c`. Marks and joiners stay
    // in their base's face, and neutral characters (spaces, digits,
    // punctuation) in the face before them when it has them, so a run is not
    // cut at every space.
    const Font* FontFor(int i, char32_t c, const Font* previous) const {
        if (previous && (IsMark(c) || IsFormat(c))) return previous;
        if (previous && IsNeutral(c) && previous->HasGlyph(c)) return previous;
        const auto& faces = StyleAt(i).bold ? _w.boldFaces : _w.regularFaces;
        for (const Font* f : faces) {
            if (f->HasGlyph(c)) return f;
        }
        // The bold list may lack a script: its regular face is better than nothing.
        if (StyleAt(i).bold) {
            for (const Font* f : _w.regularFaces) {
                if (f->HasGlyph(c)) return f;
            }
        }
        return nullptr;
    }

    // Common and inherited characters belong to no single script, so they may stay in a
    // neighbour's face.
    static bool IsNeutral(char32_t c) {
        const hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED;
    }

    // A size tag replaces the label's size before scaling, so best fit shrinks both in proportion:
    // 20 at scale 0.75 gives 15 pixels. The lower bound of 1 keeps tiny text from asking for size
    // 0.
    int PixelSizeAt(int i) const {
        const float size = StyleAt(i).size > 0 ? StyleAt(i).size : _settings.size;
        return std::clamp(static_cast<int>(std::lround(size * _scale)), 1, MAX_PIXEL_SIZE);
    }

    // Cuts each paragraph into runs that one hb_shape call can take: same face, pixel size, level
    // and script throughout. In a left-to-right paragraph, four Latin characters including a space
    // and then three Hebrew letters give the runs [0,4) and [4,7).
    void Itemise() {
        const std::u32string& t = _w.styled.text;
        const int n = static_cast<int>(t.size());
        _w.scripts.resize(n);
        _w.fontOf.resize(n);
        _w.pixelSizeOf.resize(n);
        _w.runs.clear();
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        for (const Paragraph& p : _w.paragraphs) {
            // Scripts: neutral characters take the script around them (the one
            // before, or for a leading run the first one after).
            hb_script_t last = HB_SCRIPT_INVALID;
            for (int i = p.begin; i < p.end; ++i) {
                hb_script_t s = hb_unicode_script(unicode, t[i]);
                if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) {
                    s = last;
                } else if (last == HB_SCRIPT_INVALID) {
                    // The first real script also goes to the neutral characters before it: in "(a"
                    // the bracket becomes Latin once the 'a' is read.
                    for (int k = p.begin; k < i; ++k) _w.scripts[k] = s;
                }
                if (s != HB_SCRIPT_INVALID) last = s;
                _w.scripts[i] = s;
            }
            // Text such as "123" has no script of its own, and HarfBuzz still needs a valid one.
            if (last == HB_SCRIPT_INVALID) {
                for (int i = p.begin; i < p.end; ++i) _w.scripts[i] = HB_SCRIPT_COMMON;
            }
            // Starts afresh for each paragraph, so the face of a space or a digit never depends on
            // the paragraph above.
            const Font* previous = nullptr;
            for (int i = p.begin; i < p.end; ++i) {
                const bool invisible = IsControl(t[i]);
                _w.fontOf[i] = invisible ? nullptr : FontFor(i, t[i], previous);
                // A character without a face leaves `previous` alone, so punctuation after it can
                // still stay in the earlier face.
                if (_w.fontOf[i]) previous = _w.fontOf[i];
                _w.pixelSizeOf[i] = PixelSizeAt(i);
            }
            for (int i = p.begin; i < p.end; ++i) {
                // The test that the last run ends at i has to come first: it also guarantees that
                // i - 1 exists for the script comparison.
                const bool joins = !_w.runs.empty() && _w.runs.back().end == i &&
                                   _w.runs.back().begin >= p.begin && _w.runs.back().font == _w.fontOf[i] &&
                                   _w.runs.back().pixelSize == _w.pixelSizeOf[i] &&
                                   _w.runs.back().level == _w.levels[i] && _w.scripts[i] == _w.scripts[i - 1];
                if (joins) {
                    _w.runs.back().end = i + 1;
                    continue;
                }
                TextRun r;
                r.begin = i;
                r.end = i + 1;
                r.font = _w.fontOf[i];
                r.pixelSize = _w.pixelSizeOf[i];
                r.level = _w.levels[i];
                r.rtl = (r.level & 1) != 0;
                _w.runs.push_back(r);
            }
        }
    }

    // The end is inclusive so that an empty paragraph or a separator's index is found too. Prepare
    // always adds at least one paragraph, so back() is valid.
    const Paragraph& ParagraphOf(int cp) const {
        for (const Paragraph& p : _w.paragraphs) {
            if (cp >= p.begin && cp <= p.end) return p;
        }
        return _w.paragraphs.back();
    }

    // Shapes each run once, before the lines are known. BreakLines works on the advances collected
    // here and Place picks glyphs by cluster, so a line break inside a run does not shape it
    // again.
    void Shape() {
        const std::u32string& t = _w.styled.text;
        _w.glyphs.clear();
        _w.advanceOf.assign(t.size(), 0.0f);
        hb_buffer_t* buffer = _w.buffer;
        for (TextRun& r : _w.runs) {
            // Set before the face is checked, so a run without one gets an empty range and not an
            // old one.
            r.glyphBegin = r.glyphEnd = static_cast<int>(_w.glyphs.size());
            if (!r.font) continue;
            const Paragraph& p = ParagraphOf(r.begin);
            hb_buffer_clear_contents(buffer);
            // The whole paragraph goes in as context, so Arabic letters at a
            // run's edge still join to their neighbours.
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(t.data() + p.begin),
                                p.end - p.begin, static_cast<unsigned>(r.begin - p.begin), r.end - r.begin);
            hb_buffer_set_direction(buffer, r.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, _w.scripts[r.begin]);
            hb_buffer_set_language(buffer, _hbLanguage);
            // This level does not merge a base and its marks into one cluster, so glyphs map back
            // to code points as finely as HarfBuzz can tell. Keeping graphemes whole is left to
            // the CLUSTER_START flags.
            hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
            hb_font_t* font = r.font->shaper();
            // Positions are in 1/64 pixel: 20 pixels give a scale of 1280, and an advance of 640
            // is 10 pixels. The scale is set for each run because one face may serve several
            // sizes.
            hb_font_set_scale(font, r.pixelSize * 64, r.pixelSize * 64);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned k = 0; k < count; ++k) {
                // Right-to-left runs come out in visual order; keep them logical until lines are set.
                const unsigned g = r.rtl ? count - 1 - k : k;
                ShapedGlyph s;
                s.index = info[g].codepoint;
                // Clusters count from the start of the text handed over, which is the paragraph
                // and not the run. With a paragraph at 10 and a run at 14, the run's first
                // character has cluster 4 and maps to 14.
                s.cluster = p.begin + static_cast<int>(info[g].cluster);
                s.advance = pos[g].x_advance / 64.0f;
                s.offset = {pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f};
                _w.glyphs.push_back(s);
                // Advances of glyphs that share a cluster add up on its first code point. For an
                // "fi" ligature the 'f' carries the full width and the 'i' has 0.
                if (s.cluster >= 0 && s.cluster < static_cast<int>(t.size()))
                    _w.advanceOf[s.cluster] += s.advance;
            }
            r.glyphEnd = static_cast<int>(_w.glyphs.size());
        }
    }

    // Fills each line greedily and goes back to the last break opportunity when a character no
    // longer fits. With a limit of 50 and characters 10 wide, "aaa bbb" overflows at index 5; the
    // opportunity at 4 ends the line there, and trimming leaves [0,3).
    void BreakLines() {
        const std::u32string& t = _w.styled.text;
        // Zero means no limit: lines then end only where their paragraph does.
        const float limit = _settings.wrap && _box.x > 0 ? _box.x : 0;
        _w.lines.clear();
        for (int pi = 0; pi < static_cast<int>(_w.paragraphs.size()); ++pi) {
            const Paragraph& p = _w.paragraphs[pi];
            int start = p.begin;
            // The body runs at least once, so an empty paragraph still gets its blank line.
            do {
                int end = p.end;
                bool forced = false;
                float width = 0;
                int opportunity = -1;
                for (int i = start; i < p.end; ++i) {
                    // Noted before the width test, so a character that overflows right at an
                    // opportunity moves down whole.
                    if (i > start && (_w.boundaries[i] & TextBoundaries::LINE_BREAK_BEFORE)) opportunity = i;
                    const float next = width + _w.advanceOf[i];
                    // Spaces may hang past the edge: they are cut from the line's end.
                    if (limit > 0 && i > start && !IsSpace(t[i]) && next > limit + FIT_SLACK) {
                        if (opportunity > start) {
                            end = opportunity;
                            break;
                        }
                        // No opportunity fits, so the word is cut at a cluster start, which keeps
                        // marks with their base. With a limit of 35 and characters 10 wide,
                        // "aaaaaa" is cut at 3.
                        int cut = i;
                        while (cut > start && !(_w.boundaries[cut] & TextBoundaries::CLUSTER_START)) --cut;
                        // When the first cluster alone is wider than the box, nothing is cut and
                        // the scan goes on to the next cluster. Lines therefore never come out
                        // empty here, and the loop always advances.
                        if (cut > start) {
                            end = cut;
                            forced = true;
                            break;
                        }
                    }
                    width = next;
                }
                Line line;
                line.begin = start;
                line.end = end;
                while (line.end > line.begin && IsSpace(t[line.end - 1])) --line.end;
                line.paragraph = pi;
                line.forced = forced;
                _w.lines.push_back(line);
                // Continues from the uncut end and not from line.end, so the trimmed spaces are
                // used up.
                start = end;
            } while (start < p.end);
        }
    }

    // Sets the width and the vertical metrics of each line, and the extent of the whole text. A
    // line is as tall as the tallest face and size among the runs that touch it.
    void Measure() {
        _extent = {0, 0};
        const Font* primary = _w.regularFaces.empty() ? nullptr : _w.regularFaces.front();
        const float baseSize = std::max(1.0f, std::round(_settings.size * _scale));
        for (size_t li = 0; li < _w.lines.size(); ++li) {
            Line& line = _w.lines[li];
            line.width = 0;
            line.ascent = line.descent = line.gap = 0;
            for (int i = line.begin; i < line.end; ++i) line.width += _w.advanceOf[i];
            auto grow = [&](const Font* f, float px) {
                line.ascent = std::max(line.ascent, f->ascender() * px);
                // The minus turns a descender below the baseline into a positive depth.
                line.descent = std::max(line.descent, -f->descender() * px);
                line.gap = std::max(line.gap, f->lineGap() * px);
            };
            for (const TextRun& r : _w.runs) {
                if (r.font && r.end > line.begin && r.begin < line.end)
                    grow(r.font, static_cast<float>(r.pixelSize));
            }
            // A line with nothing measurable, such as a blank one, takes the height of the first
            // regular face. Without any face the size is split 0.8 to 0.2, so 20 pixels give 16
            // above the baseline and 4 below.
            if (line.ascent == 0 && line.descent == 0) {
                if (primary) {
                    grow(primary, baseSize);
                } else {
                    line.ascent = baseSize * 0.8f;
                    line.descent = baseSize * 0.2f;
                }
            }
            _extent.x = std::max(_extent.x, line.width);
            const bool last = li + 1 == _w.lines.size();
            // The last line adds neither gap nor spacing. Two lines with ascent 16, descent 4 and
            // gap 2 at spacing 1.5 come to 33 + 20 = 53.
            _extent.y += last ? line.ascent + line.descent : Advance(line);
        }
    }

    float Advance(const Line& line) const {
        return (line.ascent + line.descent + line.gap) * _settings.lineSpacing;
    }

    // Places the glyphs line by line, left to right, with y growing downwards. Line tops advance
    // by the same Advance that Measure summed, so the drawn text matches the extent.
    void Place() {
        _w.placed.clear();
        // Without a box width, lines are aligned against the widest one.
        const float boxWidth = _box.x > 0 ? _box.x : _extent.x;
        float top = 0;
        // For text taller than the box this is negative: Middle spills over both edges equally,
        // and Bottom over the top.
        if (_box.y > 0 && _settings.alignY == TextAlignY::Middle) top = (_box.y - _extent.y) * 0.5f;
        if (_box.y > 0 && _settings.alignY == TextAlignY::Bottom) top = _box.y - _extent.y;
        float lineTop = std::round(top);
        for (const Line& line : _w.lines) {
            const bool rtl = _w.paragraphs[line.paragraph].rtl;
            float x = 0;
            switch (_settings.alignX) {
                case TextAlignX::Left:
                    x = rtl ? boxWidth - line.width : 0;
                    break;
                case TextAlignX::Right:
                    x = rtl ? 0 : boxWidth - line.width;
                    break;
                case TextAlignX::Center:
                    x = (boxWidth - line.width) * 0.5f;
                    break;
            }
            // Starts on a whole pixel but then adds up fractional advances. Rounding happens
            // separately for each glyph, so the errors do not pile up along the line.
            float pen = std::round(x);
            const int baseline = static_cast<int>(std::round(lineTop + line.ascent));
            OrderPieces(line);
            for (const Workspace::Piece& piece : _w.pieces) {
                const TextRun& r = _w.runs[piece.run];
                const int n = r.glyphEnd - r.glyphBegin;
                for (int k = 0; k < n; ++k) {
                    // Shape stored the glyphs in logical order; a right-to-left run is walked
                    // backwards here to draw it from left to right.
                    const ShapedGlyph& g = _w.glyphs[r.glyphBegin + (r.rtl ? n - 1 - k : k)];
                    // Glyphs of this run that sit on another line are passed over without moving
                    // the pen.
                    if (g.cluster < piece.begin || g.cluster >= piece.end) continue;
                    if (g.index != 0) {
                        const TextStyle& style = StyleAt(g.cluster);
                        Color color = style.hasColor ? style.color : _settings.color;
                        _w.placed.push_back({r.font, g.index, r.pixelSize,
                                             static_cast<int>(std::round(pen + g.offset.x)),
                                             static_cast<int>(std::round(baseline - g.offset.y)), color});
                    }
                    pen += g.advance;
                }
            }
            lineTop += Advance(line);
        }
    }

    // The line's runs cut to it, in the order they are drawn left to right:
    // each sequence at or above a level is reversed, from the highest level
    // down to the lowest odd one.
    void OrderPieces(const Line& line) {
        _w.pieces.clear();
        // With no odd level minOdd stays at 255, so the loop below does not run and the logical
        // order stands.
        int maxLevel = 0, minOdd = 255;
        for (int ri = 0; ri < static_cast<int>(_w.runs.size()); ++ri) {
            const TextRun& r = _w.runs[ri];
            const int b = std::max(r.begin, line.begin), e = std::min(r.end, line.end);
            if (b >= e) continue;
            _w.pieces.push_back({ri, b, e, r.level});
            maxLevel = std::max(maxLevel, r.level);
            if (r.level & 1) minOdd = std::min(minOdd, r.level);
        }
        // Pieces A to E with levels 0 1 2 1 0: level 2 reverses C alone, then level 1 reverses B C
        // D, giving A D C B E.
        for (int level = maxLevel; level >= minOdd && level > 0; --level) {
            for (size_t i = 0; i < _w.pieces.size();) {
                if (_w.pieces[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < _w.pieces.size() && _w.pieces[j].level >= level) ++j;
                std::reverse(_w.pieces.begin() + static_cast<std::ptrdiff_t>(i),
                             _w.pieces.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }

    const TextSettings& _settings;
    Vec2 _box;
    Workspace& _w;
    bool _rtlRequested;
    std::string _language;
    hb_language_t _hbLanguage = nullptr;
    const FontChain* _chain = nullptr;
    float _scale = 1;
    Vec2 _extent;
    int _missing = 0;
};

// Appends the glyph quads of one layer to `out`, one batch per atlas page.
void EmitLayer(const std::vector<PlacedGlyph>& placed, int outline, Vec2 shift, const Color* layerColor,
               std::vector<TextMesh::Batch>& batches, size_t& used) {
    // Searching from here and not from 0 keeps each layer in its own batches. Sharing one with an
    // earlier layer would draw this layer's quads too early, under quads meant to lie below them.
    const size_t first = used;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    for (const PlacedGlyph& p : placed) {
        const GlyphAtlas::Glyph& g = atlas.Get(*p.font, p.index, p.pixelSize, outline);
        // Spaces and glyphs without room in the atlas have no page and give no quad.
        if (!g.page) continue;
        size_t b = first;
        while (b < used && batches[b].atlas != g.page) ++b;
        if (b == used) {
            // Batches from the previous build are reused, and clearing their vectors keeps the
            // storage.
            if (batches.size() <= used) batches.emplace_back();
            TextMesh::Batch& fresh = batches[used++];
            fresh.atlas = g.page;
            fresh.vertices.clear();
            fresh.indices.clear();
        }
        TextMesh::Batch& batch = batches[b];
        // A layer's colour keeps the alpha of the text it sits under.
        const Color color = layerColor ? layerColor->WithAlpha(layerColor->a * p.color.a) : p.color;
        const float x0 = static_cast<float>(p.x + g.left) + shift.x;
        // `top` is measured up from the baseline, so it is subtracted to get the upper edge.
        const float y0 = static_cast<float>(p.y - g.top) + shift.y;
        const float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
        const int base = static_cast<int>(batch.vertices.size());
        batch.vertices.push_back({{x0, y0}, color, {g.uv.x, g.uv.y}});
        batch.vertices.push_back({{x1, y0}, color, {g.uv.x + g.uv.width, g.uv.y}});
        batch.vertices.push_back({{x1, y1}, color, {g.uv.x + g.uv.width, g.uv.y + g.uv.height}});
        batch.vertices.push_back({{x0, y1}, color, {g.uv.x, g.uv.y + g.uv.height}});
        // Two triangles that share the diagonal from the top left to the bottom right corner.
        for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
    }
}

}  // namespace

// Best fit is a binary search that lays the text out at each trial size, so it costs several
// shapings per build. The shadow, outline and fill layers are emitted in that order, which is also
// the order TextMesh::Draw uses.
void BuildTextMesh(std::string_view text, const TextSettings& settings, Vec2 box, TextMesh& out) {
    Workspace& w = Work();
    Layout layout(settings, box, w);
    layout.Prepare(text);
    // At least 1, because the scales below divide by it.
    const float size = std::max(1.0f, settings.size);
    float chosen = size;
    if (settings.bestFit && (box.x > 0 || box.y > 0)) {
        // Whole pixels from minSize up to size: the largest that fits.
        int lo = std::max(1, static_cast<int>(std::ceil(std::min(settings.minSize, size))));
        int hi = std::max(lo, static_cast<int>(std::floor(size)));
        layout.Lay(hi / size, false);
        if (layout.Fits()) {
            chosen = static_cast<float>(hi);
        } else {
            chosen = static_cast<float>(lo);
            --hi;
            while (lo < hi) {
                // Rounding up guarantees progress: with lo 10 and hi 11 the middle is 11, so
                // either lo rises or hi falls. Rounding down would try 10 for ever if it fits.
                const int mid = (lo + hi + 1) / 2;
                layout.Lay(mid / size, false);
                if (layout.Fits()) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            // `lo` can be the minimum without having been tried; if even that is too big,
            // `overflowed` reports it after the final Lay.
            chosen = static_cast<float>(lo);
        }
    }
    // Needed even after a search, since the last trial may have used another size and trials do
    // not place glyphs.
    layout.Lay(chosen / size, true);

    out.size = layout.extent();
    out.usedFontSize = chosen;
    out.lineCount = layout.lineCount();
    out.overflowed = !layout.Fits();
    out.missingGlyphs = layout.missing();
    size_t used = 0;
    // A positive width is never rounded away: 0.3 still gives one pixel.
    const int outline =
        settings.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(settings.outlineWidth))) : 0;
    if (settings.shadowOffset != Vec2{0, 0} && settings.shadowColor.a > 0)
        EmitLayer(w.placed, outline, settings.shadowOffset, &settings.shadowColor, out.batches, used);
    if (outline > 0) EmitLayer(w.placed, outline, {0, 0}, &settings.outlineColor, out.batches, used);
    EmitLayer(w.placed, 0, {0, 0}, nullptr, out.batches, used);
    // Drops batches left from an earlier build that had more of them.
    out.batches.resize(used);
}

// With a box of {0, 0} nothing wraps and best fit plays no part, so this is the natural size at
// settings.size.
Vec2 MeasureText(std::string_view text, const TextSettings& settings) {
    Workspace& w = Work();
    Layout layout(settings, {0, 0}, w);
    layout.Prepare(text);
    layout.Lay(1.0f, false);
    return layout.extent();
}

// Draws the batches in stored order, which keeps the shadow and outline beneath the fill. With no
// offset and a white tint the stored vertices go out as they are; otherwise each batch is moved
// and tinted in a copy, so the mesh can be drawn again elsewhere.
void TextMesh::Draw(RenderDevice& device, Vec2 offset, Color tint) const {
    const bool plain = offset == Vec2{0, 0} && tint == Color::White();
    for (const Batch& batch : batches) {
        if (batch.vertices.empty()) continue;
        if (plain) {
            device.DrawTriangles(batch.atlas, batch.vertices, batch.indices);
            continue;
        }
        // The scratch buffer only grows, so an unchanged label draws without allocating.
        _scratch.resize(batch.vertices.size());
        for (size_t i = 0; i < batch.vertices.size(); ++i) {
            const RenderVertex& v = batch.vertices[i];
            _scratch[i] = {v.position + offset, v.color * tint, v.uv};
        }
        device.DrawTriangles(batch.atlas, _scratch, batch.indices);
    }
}

}  // namespace engine
