#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Canvas;
class GameObject;
class RenderDevice;
class Selectable;
class Text;
}  // namespace engine

namespace Kestrune {

// What a player can see and press on the interface right now, read from the
// live canvases the way they are drawn. Seen means: active, on a live canvas,
// not faded out to nothing by a CanvasGroup or by its own colour, and not
// wholly clipped away by a mask. Both lists are top-most first: the highest
// canvas first (equal orders: the later one), and in a canvas the last drawn first.
class VisibleInterface {
public:
    struct Label {
        engine::Text* text = nullptr;
        std::string shown;  // as the player reads it, markup taken off
        std::string key;    // the localization key that fills it; empty when none
    };
    struct Control {
        engine::Selectable* control = nullptr;
        engine::Canvas* canvas = nullptr;  // the root canvas it is drawn on
        engine::Rect visibleRect;          // canvas units: the part no mask hides
        // Its own flag and its groups let it answer, and the pointer reaches its branch.
        bool interactable = false;
        std::vector<size_t> labels;  // its own and its children's labels, into labels()
    };

    // Reads the interface as it is laid out now.
    static VisibleInterface Read();

    const std::vector<Label>& labels() const { return _labels; }
    const std::vector<Control>& controls() const { return _controls; }

    // Whether the label reads `wanted`, ignoring case and runs of blanks: as
    // shown, or as its key reads in any language, so a script written with
    // the English words also taps the Japanese screen.
    static bool Reads(const Label& label, const std::string& wanted);
    const Label* FindLabel(const std::string& wanted) const;
    // The top-most control with a label that reads `wanted`, interactable or not.
    const Control* FindControl(const std::string& wanted, bool interactableOnly) const;

    // The labels on screen for a message, in drawing order: "\"Yes\", \"Cancel\"", or "no label".
    std::string DescribeLabels() const;

    // The layout pixel that shows a canvas point (what the pointer reports there).
    static engine::Vec2 CanvasToLayout(const engine::Canvas& canvas, engine::Vec2 canvasPoint,
                                       const engine::RenderDevice* device);
    // The root canvas an interface object is drawn on; null off any canvas.
    static engine::Canvas* RootCanvasOf(const engine::GameObject& object);

private:
    struct Walk;
    std::vector<Label> _labels;
    std::vector<Control> _controls;
};

}  // namespace Kestrune
