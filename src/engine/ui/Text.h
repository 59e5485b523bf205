#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class FontChain;

// A text label set in its rectangle: wrapped to its width, aligned in it,
// optionally shrunk to fit (bestFit), with an outline and a shadow.
//
//   {"type": "Text", "text": "PLAY", "fontSize": 64, "alignment": "Center",
//    "verticalAlignment": "Middle", "outlineWidth": 3, "outlineColor": "#000000"}
//
// The shaped text is kept and built again only when the text, a setting,
// the rectangle's size or the process-wide text language changes, so drawing
// an unchanged label shapes nothing and allocates nothing. Fading (the
// colour's alpha, CanvasGroups) does not rebuild it either.
class Text : public Graphic, public ILayoutElement {
public:
    enum class Alignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };

    Text() = default;

    std::string text;
    std::shared_ptr<FontChain> font;  // none: the engine's default chain
    float fontSize = 36;              // canvas units (pixels at the 1080x1920 reference)
    Alignment alignment = Alignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;  // break lines at the rectangle's width
    // Shrinks the text, down to minSize, until it fits the rectangle.
    bool bestFit = false;
    float minSize = 10;
    float lineSpacing = 1;   // multiple of the font's line height
    float outlineWidth = 0;  // canvas units; 0: none
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0, 0};  // canvas units, y down; (0, 0): none
    Color shadowColor{0, 0, 0, 0.5f};
    TextDirection direction = TextDirection::Auto;

    void SetText(std::string value) { text = std::move(value); }

    void DrawGraphic(UIDrawContext& context) override;

    // Preferred width: the text on one line per paragraph; preferred height:
    // the text wrapped at the current width. Both at fontSize.
    float PreferredSize(int axis) const override;
    float MinSize(int) const override { return 0; }

    // The shaped text for the current state, built first if it is stale.
    const TextMesh& Mesh();
    // How often the mesh was built (a label that shapes every frame is a fault).
    int BuildCount() const { return _buildCount; }

protected:
    // RichText reads markup.
    virtual bool IsRich() const { return false; }

private:
    TextSettings Settings() const;

    TextMesh _mesh;
    std::string _builtText;
    TextSettings _builtSettings;
    Vec2 _builtBox{-1, -1};
    uint64_t _builtLanguage = 0;
    int _buildCount = 0;
    std::vector<RenderVertex> _scratch;  // placed copies of a batch; only grows

    // What the layouts asked last, kept so a pass does not shape twice.
    struct Measure {
        std::string text;
        TextSettings settings;
        float width = -1;  // the wrap width of a height; -1 for a width
        uint64_t language = 0;
        float value = 0;
    };
    mutable Measure _width, _height;
    mutable TextMesh _measureMesh;
};

}  // namespace engine
