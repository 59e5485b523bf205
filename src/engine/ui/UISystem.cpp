#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

UISystem::UISystem(RenderSystem* render) : _render(render), _events(std::make_unique<EventSystem>()) {
    if (_render) _render->AddOverlay(this);
    if (_render && _render->device()) _outputSize = _render->device()->OutputSize();
}

UISystem::~UISystem() {
    if (_render) _render->RemoveOverlay(this);
}

void UISystem::RefreshCanvases(Vec2 outputSize) {
    for (Canvas* canvas : Canvas::Roots()) {
        canvas->Refresh(outputSize);
        _layout.Run(*canvas);
    }
}

void UISystem::PollInput() {
    // Before any behaviour runs: a resized or turned window lays out anew, so
    // pointer tests this frame see the rectangles that will be drawn.
    if (_render && _render->device()) _outputSize = _render->device()->OutputSize();
    RefreshCanvases(_outputSize);
    _events->Process(_render ? _render->device() : nullptr);
}

void UISystem::DrawOverlay(RenderDevice& device) {
    _outputSize = device.OutputSize();
    Canvas::SortedRoots(_sorted);
    for (Canvas* canvas : _sorted) {
        canvas->Refresh(_outputSize);
        // Behaviours may have added entries or changed texts since the events.
        _layout.Run(*canvas);
        device.SetCanvasSpace(canvas->size());
        UIDrawContext context{device, *canvas, 1.0f, std::nullopt};
        // A listed root canvas is live, so its object is active; below it each
        // object's own flag is enough.
        DrawTree(canvas->gameObject(), context);
    }
    device.SetLayoutSpace();
}

void UISystem::DrawTree(GameObject* object, UIDrawContext& context) {
    if (!object->activeSelf()) return;
    const float alphaAbove = context.alpha;
    if (const auto* group = object->GetComponent<CanvasGroup>()) {
        context.alpha = (group->ignoreParentGroups ? 1.0f : alphaAbove) * group->alpha;
    }
    const std::optional<Rect> clipAbove = context.clip;
    if (const auto* mask = object->GetComponent<RectMask2D>(); mask && mask->IsLive()) {
        context.clip = RectMask2D::Intersect(clipAbove, mask->CanvasClipRect());
        context.device.SetClipRect(context.clip);
    }
    // An empty clip hides the branch (and SDL would read a zero-sized clip as none).
    const bool clippedAway = context.clip && (context.clip->width <= 0 || context.clip->height <= 0);
    if (context.alpha > 0 && !clippedAway) {
        for (const auto& component : object->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->IsLive()) continue;
            Rect bounds;
            if (context.clip && graphic->GetCanvasBounds(bounds) && !Overlaps(bounds, *context.clip))
                continue;
            graphic->DrawGraphic(context);
        }
        for (int i = 0; i < object->ChildCount(); ++i) {
            GameObject* child = object->Child(i);
            const auto* nested = child->GetComponent<Canvas>();
            if (nested && !nested->IsLive()) continue;  // a disabled nested canvas hides its branch
            DrawTree(child, context);
        }
    }
    if (context.clip != clipAbove) {
        context.clip = clipAbove;
        context.device.SetClipRect(clipAbove);
    }
    context.alpha = alphaAbove;
}

}  // namespace engine
