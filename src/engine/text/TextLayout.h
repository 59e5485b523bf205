#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class FontChain;
class Texture;

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };
// Auto takes the direction of the first strongly directed character, so an
// Arabic or Hebrew label reads right to left and aligns "Left" to its start.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// How a label is set: everything the shaped result depends on. Sizes are in
// the units the label is drawn in (canvas units for the interface).
struct TextSettings {
    std::shared_ptr<FontChain> fonts;  // null: the engine's default chain, "Fonts/Default"
    float size = 36;                   // em size
    Color color = Color::White();
    bool bold = false;
    TextAlignX alignX = TextAlignX::Center;
    TextAlignY alignY = TextAlignY::Middle;
    TextDirection direction = TextDirection::Auto;
    bool wrap = true;          // break lines to fit box.x; off: one line per paragraph
    float lineSpacing = 1.0f;  // multiple of the fonts' line height
    // Best fit: the largest size in [minSize, size] at which the text fits the box.
    bool bestFit = false;
    float minSize = 10;
    bool rich = false;       // read <b>, <color=#RRGGBB[AA]>, <size=N>, <br> as markup
    float outlineWidth = 0;  // 0: none
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0, 0};  // (0, 0): none; y down
    Color shadowColor{0, 0, 0, 0.5f};
    std::string language;  // BCP 47 tag ("ja", "zh-TW", "ar"): picks faces and shaping rules; empty: any

    bool operator==(const TextSettings&) const = default;
};

// The shaped, laid-out text as triangles, one batch per atlas page, in a box
// whose top-left corner is (0, 0) (y down). Built once per change of text,
// settings or box; drawing it costs no shaping and no allocation.
struct TextMesh {
    struct Batch {
        const Texture* atlas = nullptr;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    Vec2 size;               // the laid-out text's extent, before alignment in the box
    float usedFontSize = 0;  // the size chosen (differs from settings.size under best fit)
    int lineCount = 0;
    bool overflowed = false;  // did not fit the box even at the smallest size
    int missingGlyphs = 0;    // characters no face of the chain covers

    // Draws the batches moved by `offset` and multiplied by `tint` (fades).
    void Draw(RenderDevice& device, Vec2 offset, Color tint = Color::White()) const;

private:
    // Moved and tinted copies of a batch for Draw; it only grows, so drawing
    // an unchanged label allocates nothing once it has been drawn once.
    mutable std::vector<RenderVertex> _scratch;
};

// Shapes `text` with `settings` into `box` (width, height; a zero width or
// height means unbounded on that axis) and writes the result into `out`,
// reusing its storage. Needs no render device: glyphs go to shared atlases.
// Main thread only: the atlases and the shaping buffers are shared.
void BuildTextMesh(std::string_view text, const TextSettings& settings, Vec2 box, TextMesh& out);

// The size the text would take set on one line per paragraph (box 0 x 0), for layouts.
Vec2 MeasureText(std::string_view text, const TextSettings& settings);

}  // namespace engine
