#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/backend/headless/HeadlessRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(RenderDevice* device, std::unique_ptr<RenderDevice> owned)
    : _device(device), _owned(std::move(owned)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::UpdateVisibility(const Camera* camera) {
    // Copy: a visibility handler may enable or disable renderers.
    const std::vector<Renderer*> renderers = Renderer::All();
    const Rect view = camera ? camera->ViewRect() : Rect{};
    for (Renderer* r : renderers) {
        // Live is the same as listed: a handler may have disabled it meanwhile
        // (objects are only freed at the end of the frame).
        if (!r->IsLive()) continue;
        Rect bounds;
        r->SetVisible(camera && r->GetWorldBounds(bounds) && Overlaps(bounds, view));
    }
}

void RenderSystem::DrawWorld(RenderDevice& device) const {
    Camera* camera = Camera::main();
    if (!camera) {
        device.BeginFrame(Color::Black());
        for (RenderOverlay* overlay : _overlays) overlay->DrawOverlay(device);
        device.EndFrame();
        return;
    }
    camera->screenSize = device.LayoutSize();
    device.BeginFrame(camera->backgroundColor);
    std::vector<Renderer*> order = Renderer::All();
    // Stable: equal keys keep the order renderers became live in.
    std::stable_sort(order.begin(), order.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    RenderContext context{device, camera->WorldToDeviceMatrix(), camera->pixelsPerUnit(), camera->ViewRect()};
    for (Renderer* r : order) {
        Rect bounds;
        if (!r->GetWorldBounds(bounds) || !Overlaps(bounds, context.view)) continue;
        r->Draw(context);
    }
    for (RenderOverlay* overlay : _overlays) overlay->DrawOverlay(device);
    device.EndFrame();
}

void RenderSystem::Render() {
    Camera* camera = Camera::main();
    if (camera && _device) camera->screenSize = _device->LayoutSize();
    UpdateVisibility(camera);
    if (!_device) return;
    if (_drawEveryFrame || !_owned) DrawWorld(*_device);
    ++_framesDrawn;
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, std::string& error, int width,
                                  int height) {
    if (_framesDrawn == 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    if (auto* headless = dynamic_cast<HeadlessRenderDevice*>(_device)) {
        if (!_drawEveryFrame) DrawWorld(*headless);
        return headless->SaveScreenshot(file, error);
    }
    HeadlessRenderDevice offscreen(width, height, _device ? _device->LayoutSize() : Vec2{1080, 1920});
    DrawWorld(offscreen);
    return offscreen.SaveScreenshot(file, error);
}

}  // namespace engine
