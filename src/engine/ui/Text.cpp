/*
 * Shapes a label into triangles, keeps the result, and places it on the canvas at draw time.
 * Settings gathers the fields into one comparable value that serves as a cache key, together with
 * the string, the box size and the language version. Mesh holds the shape that is drawn, while
 * PreferredSize keeps separate results for width and height, so measuring never disturbs the drawn
 * mesh. Position and opacity stay out of the keys and are applied in DrawGraphic.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextLanguage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Text, Graphic) {
    TypeRegistry::Get().AddEnum(typeid(Text::Alignment), {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    TypeRegistry::Get().AddEnum(typeid(Text::VerticalAlignment), {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
    TypeRegistry::Get().AddEnum(typeid(TextDirection), {{"Auto", 0}, {"LeftToRight", 1}, {"RightToLeft", 2}});
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Range(0, 1000)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("shadowColor", &Text::shadowColor)
        .Field("direction", &Text::direction)
        .Method("SetText", &Text::SetText);
}

// Adds no fields of its own.
KESTRUNE_REGISTER_TYPE(RichText, Text) {}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fonts = font;
    s.size = fontSize;
    // Built opaque: the alpha is applied when drawing, so a fade costs no rebuild.
    s.color = {color.r, color.g, color.b, 1};
    // Converted by number, so the enumerators of Alignment and TextAlignX must stay in the same
    // order; the same goes for the vertical pair below.
    s.alignX = static_cast<TextAlignX>(alignment);
    s.alignY = static_cast<TextAlignY>(verticalAlignment);
    s.direction = direction;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.rich = IsRich();
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadowOffset = shadowOffset;
    s.shadowColor = shadowColor;
    return s;
}

const TextMesh& Text::Mesh() {
    const RectTransform* rt = rectTransform();
    const Vec2 box = rt ? rt->size() : Vec2{0, 0};
    const TextSettings settings = Settings();
    const uint64_t language = TextLanguage::Version();
    // Any new field that affects shaping must go into TextSettings, or a change to it would leave
    // the old mesh in use.
    if (box == _builtBox && language == _builtLanguage && _builtText == text && settings == _builtSettings) {
        return _mesh;
    }
    BuildTextMesh(text, settings, box, _mesh);
    _builtText = text;
    _builtSettings = settings;
    _builtBox = box;
    _builtLanguage = language;
    ++_buildCount;
    return _mesh;
}

float Text::PreferredSize(int axis) const {
    TextSettings settings = Settings();
    settings.bestFit = false;  // the size asked for, not the one squeezed into the current box
    // A fixed colour keeps a recoloured label from being measured again.
    settings.color = Color::White();
    const uint64_t language = TextLanguage::Version();
    const RectTransform* rt = rectTransform();
    // Height depends on the rectangle's current width, so a layout must settle the width before
    // asking for axis 1. The -1 marks a width query, which depends on no box.
    const float width = axis == 0 ? -1 : (rt ? rt->size().x : 0);
    Measure& m = axis == 0 ? _width : _height;
    if (m.width == width && m.language == language && m.text == text && m.settings == settings)
        return m.value;
    if (axis == 0) {
        m.value = MeasureText(text, settings).x;
    } else {
        // With wrap on, a rectangle 300 wide is measured in a box of {300, 0}; with wrap off the
        // width passed is 0. A negative width also becomes 0.
        BuildTextMesh(text, settings, {wrap ? std::max(width, 0.0f) : 0.0f, 0}, _measureMesh);
        m.value = _measureMesh.size.y;
    }
    m.text = text;
    m.settings = settings;
    m.width = width;
    m.language = language;
    return m.value;
}

void Text::DrawGraphic(UIDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    // Checked before Mesh(), so a fully faded label is not shaped. A colour alpha of 0.5 under a
    // context alpha of 0.5 gives 0.25, and a vertex whose own alpha is 0.5 is drawn at 0.125.
    const float alpha = color.a * context.alpha;
    if (alpha <= 0) return;
    const TextMesh& mesh = Mesh();
    // The mesh's box starts at the rectangle's top-left corner.
    const Rect r = rt->rect();
    const Affine2 toCanvas = rt->LocalToCanvas();
    for (const TextMesh::Batch& batch : mesh.batches) {
        if (batch.vertices.empty()) continue;
        _scratch.resize(batch.vertices.size());
        for (size_t i = 0; i < batch.vertices.size(); ++i) {
            const RenderVertex& v = batch.vertices[i];
            Color c = v.color;
            c.a *= alpha;
            // The kept mesh stays in box coordinates, so moving the label needs no rebuild. With
            // r.x at -100, a vertex at 10 goes to -90 before the canvas transform. The vertex
            // order is unchanged, so the batch's indices still fit.
            _scratch[i] = {toCanvas.TransformPoint(v.position + Vec2{r.x, r.y}), c, v.uv};
        }
        context.device.DrawTriangles(batch.atlas, _scratch, batch.indices);
    }
}

}  // namespace engine
