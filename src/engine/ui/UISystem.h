#pragma once

#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/CurrentInstance.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutPass.h"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
struct UIDrawContext;

// Runs the interface: lays the canvases out over the output at the start of
// every frame (canvas rectangles, safe areas, layout groups) and again before
// drawing them over the world, lowest sortOrder first. RectMask2D clips the
// branch below it and skips the graphics wholly outside.
class UISystem : public EngineSystem, public RenderOverlay, public CurrentInstance<UISystem> {
public:
    // Draws through `render`'s device; null (a bare world) draws nothing.
    explicit UISystem(RenderSystem* render);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void PollInput() override;
    void DrawOverlay(RenderDevice& device) override;

    // Lays out every root canvas over an output of `outputSize` pixels,
    // layout groups included.
    void RefreshCanvases(Vec2 outputSize);
    // The output size the canvases were last laid out for.
    Vec2 outputSize() const { return _outputSize; }
    // The pointer events of the interface, processed in PollInput.
    EventSystem& events() { return *_events; }

private:
    void DrawTree(GameObject* object, UIDrawContext& context);

    RenderSystem* _render;
    Vec2 _outputSize{1080, 1920};
    std::vector<Canvas*> _sorted;  // reused every frame
    LayoutPass _layout;
    std::unique_ptr<EventSystem> _events;
};

}  // namespace engine
