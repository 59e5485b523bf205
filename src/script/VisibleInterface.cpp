/*
 * Walks the live canvases depth first and gathers two flat lists, labels and controls, that
 * callers then search by words. Read lets Walk fill both in drawing order and then reverses them,
 * so a search from the front meets the top-most match first. Controls name their labels by index,
 * so the two lists have to be reordered together. The entries hold plain pointers into the scene:
 * a reading describes one moment and does not keep its objects alive.
 */
#include "script/VisibleInterface.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "localization/Localization.h"
#include "localization/LocalizedRichText.h"
#include "localization/LocalizedText.h"

namespace Kestrune {
namespace {

// Lower-case ASCII letters, blanks folded to one space, none at the ends.
std::string Normalise(const std::string& text) {
    std::string out;
    bool blank = false;
    // Unsigned, because isspace and tolower are undefined for negative values, which the bytes of
    // a UTF-8 letter can be in a plain char.
    for (unsigned char c : text) {
        if (std::isspace(c)) {
            // A blank is only remembered here and written before the next visible character, so
            // trailing ones never reach the output, and leading ones are dropped while out is
            // empty: "  Play \n NOW " becomes "play now".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// The text a rich label shows: tags dropped, a line break read as a blank.
std::string WithoutMarkup(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            // A '<' with no '>' after it is ordinary text and is kept.
            if (close != std::string::npos) {
                // Only this exact spelling leaves a blank; other tags vanish without a gap, so
                // "<b>Play</b><br>Now" gives "Play Now".
                if (text.compare(i, close - i + 1, "<br>") == 0) out += ' ';
                // Stops on the '>', which the loop's own increment then steps over.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The part of `a` inside `clip`. An empty clip means no mask and returns `a` whole, while an empty
// result means nothing is left, so a caller must not pass an empty result on as a clip. Spans 0 to
// 100 and 80 to 130 leave 80 to 100; rectangles that merely touch leave nothing.
std::optional<engine::Rect> Overlap(const engine::Rect& a, const std::optional<engine::Rect>& clip) {
    if (!clip) return a;
    const float left = std::max(a.x, clip->x), top = std::max(a.y, clip->y);
    const float right = std::min(a.x + a.width, clip->x + clip->width);
    const float bottom = std::min(a.y + a.height, clip->y + clip->height);
    if (right <= left || bottom <= top) return std::nullopt;
    return engine::Rect{left, top, right - left, bottom - top};
}

std::string KeyOf(const engine::GameObject& object) {
    if (const auto* localized = object.GetComponent<LocalizedText>()) return localized->key;
    if (const auto* localized = object.GetComponent<LocalizedRichText>()) return localized->key;
    return {};
}

}  // namespace

// The descent through one root canvas. Each root gets its own Walk with an empty stack, while
// `out` collects from all of them.
struct VisibleInterface::Walk {
    VisibleInterface& out;
    engine::Canvas* canvas;
    std::vector<size_t> controlStack;  // the controls above, innermost last

    // Alpha, clip and reachable are passed by value, so what a group or mask changes here holds
    // for this object and its children but not for its siblings.
    void Visit(engine::GameObject* object, float alpha, std::optional<engine::Rect> clip, bool reachable) {
        if (!object->activeInHierarchy()) return;
        if (const auto* group = object->GetComponent<engine::CanvasGroup>()) {
            // Alphas multiply down the branch: 0.5 above and 0.4 here give 0.2, or 0.4 when the
            // group ignores its parents.
            alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
            // A group that lets the pointer through makes its controls not interactable, yet they
            // are still listed as visible.
            reachable = (group->ignoreParentGroups || reachable) && group->blocksRaycasts;
        }
        if (alpha <= 0) return;  // nothing below is drawn
        if (const auto* mask = object->GetComponent<engine::RectMask2D>(); mask && mask->IsLive()) {
            clip = Overlap(mask->CanvasClipRect(), clip);
            // Must leave here: passed further down, the empty clip would read as no mask at all.
            if (!clip) return;
        }
        const size_t depth = controlStack.size();
        for (const auto& component : object->Components()) {
            if (auto* control = dynamic_cast<engine::Selectable*>(component.get())) {
                // A control skipped here or just below is not put on the stack, so labels beneath
                // it count for the next control outward, if there is one.
                if (!control->IsLive() || !control->rectTransform()) continue;
                const auto shown = Overlap(control->rectTransform()->CanvasRect(), clip);
                if (!shown) continue;
                out._controls.push_back(
                    {control, canvas, *shown, reachable && control->IsInteractable(), {}});
                // An index rather than a pointer, since the list may move its elements as it
                // grows.
                controlStack.push_back(out._controls.size() - 1);
            } else if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
                if (!text->IsLive() || text->color.a <= 0) continue;
                engine::Rect bounds;
                // Drops a label only when its bounds are known and lie wholly outside the clip;
                // without bounds it is kept.
                if (clip && text->GetCanvasBounds(bounds) && !Overlap(bounds, clip)) continue;
                const bool rich = dynamic_cast<engine::RichText*>(text) != nullptr;
                Label label{text, rich ? WithoutMarkup(text->text) : text->text, KeyOf(*object)};
                if (Normalise(label.shown).empty()) continue;
                out._labels.push_back(std::move(label));
                // Only the innermost control gets the label, so the words of a button inside
                // another control do not count for the outer one.
                if (!controlStack.empty())
                    out._controls[controlStack.back()].labels.push_back(out._labels.size() - 1);
            }
        }
        // Children come after the object's own components, as they are drawn over it; the reversal
        // in Read relies on this order.
        for (int i = 0; i < object->ChildCount(); ++i) {
            engine::GameObject* child = object->Child(i);
            const auto* nested = child->GetComponent<engine::Canvas>();
            if (nested && !nested->IsLive()) continue;  // a disabled nested canvas hides its branch
            Visit(child, alpha, clip, reachable);
        }
        // Takes off the controls this object added, or the labels of its later siblings would be
        // credited to them.
        controlStack.resize(depth);
    }
};

VisibleInterface VisibleInterface::Read() {
    VisibleInterface found;
    std::vector<engine::Canvas*> sorted;
    engine::Canvas::SortedRoots(sorted);
    for (engine::Canvas* canvas : sorted) {
        Walk walk{found, canvas, {}};
        walk.Visit(canvas->gameObject(), 1.0f, std::nullopt, true);
    }
    // Drawn last is on top: turn both lists round, and the label indices with them.
    const size_t labelCount = found._labels.size();
    std::reverse(found._labels.begin(), found._labels.end());
    std::reverse(found._controls.begin(), found._controls.end());
    for (Control& control : found._controls) {
        // Mirrors the index as the list was mirrored: of 5 labels, number 1 is now number 3.
        for (size_t& index : control.labels) index = labelCount - 1 - index;
    }
    return found;
}

bool VisibleInterface::Reads(const Label& label, const std::string& wanted) {
    const std::string target = Normalise(wanted);
    // The shown text is tried first, so a label without a key, or a run without a localization
    // table, can still match.
    if (Normalise(label.shown) == target) return true;
    if (label.key.empty()) return false;
    const Localization* table = Localization::instance();
    if (!table) return false;
    for (const std::string& text : table->TextsInEveryLanguage(label.key)) {
        if (Normalise(text) == target) return true;
    }
    return false;
}

// The pointer leads into this reading's own list and is valid only as long as the reading itself.
const VisibleInterface::Label* VisibleInterface::FindLabel(const std::string& wanted) const {
    for (const Label& label : _labels) {
        if (Reads(label, wanted)) return &label;
    }
    return nullptr;
}

// With interactableOnly, a control that cannot answer is passed over, and one lower down with the
// same words may be returned instead. The pointer lives as long as this reading.
const VisibleInterface::Control* VisibleInterface::FindControl(const std::string& wanted,
                                                               bool interactableOnly) const {
    for (const Control& control : _controls) {
        if (interactableOnly && !control.interactable) continue;
        for (size_t index : control.labels) {
            if (Reads(_labels[index], wanted)) return &control;
        }
    }
    return nullptr;
}

std::string VisibleInterface::DescribeLabels() const {
    if (_labels.empty()) return "no label";
    std::string out;
    // In drawing order, the way the screen reads from the back to the front.
    for (auto it = _labels.rbegin(); it != _labels.rend(); ++it) {
        const Label& label = *it;
        if (!out.empty()) out += ", ";
        out += "\"" + label.shown + "\"";
    }
    return out;
}

engine::Vec2 VisibleInterface::CanvasToLayout(const engine::Canvas& canvas, engine::Vec2 canvasPoint,
                                              const engine::RenderDevice* device) {
    // Canvas units times the scale give output pixels: at scale 2, (100, 50) becomes (200, 100).
    // Without a device, output and layout pixels are taken as the same.
    const engine::Vec2 output = canvasPoint * canvas.scaleFactor();
    return device ? device->OutputToLayout(output) : output;
}

engine::Canvas* VisibleInterface::RootCanvasOf(const engine::GameObject& object) {
    engine::Canvas* root = nullptr;
    for (const engine::GameObject* g = &object; g; g = g->parent()) {
        // Overwritten at each canvas on the way up, so the outermost one remains.
        if (auto* canvas = g->GetComponent<engine::Canvas>()) root = canvas;
    }
    return root;
}

}  // namespace Kestrune
