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
    // The view is worked out at the first renderer that needs it: when only
    // watched ones are tracked, most frames have none.
    Rect view;
    bool viewKnown = false;
    auto inView = [&](const Renderer* r) {
        if (!camera) return false;
        if (!viewKnown) {
            view = camera->ViewRect();
            viewKnown = true;
        }
        Rect bounds;
        return r->GetWorldBounds(bounds) && Overlaps(bounds, view);
    };
    // Most frames nothing comes or goes: the live list is only read, and the
    // few that change are told after the walk, since a visibility handler
    // may enable or disable renderers and so change the list.
    std::vector<Renderer*>& changed = _visibilityChanges;
    changed.clear();
    for (Renderer* r : Renderer::All()) {
        if (_watchedVisibilityOnly && !r->VisibilityWatched()) continue;
        if (r->isVisible() != inView(r)) changed.push_back(r);
    }
    for (Renderer* r : changed) {
        // Live is the same as listed: a handler may have disabled it meanwhile
        // (objects are only freed at the end of the frame).
        if (r->IsLive()) r->SetVisible(inView(r));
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
    // Equal keys keep the order renderers became live in: the index breaks
    // ties, so a plain sort does, without the buffer a stable sort allocates.
    std::vector<DrawEntry>& entries = _drawOrder;
    entries.clear();
    const std::vector<Renderer*>& live = Renderer::All();
    for (size_t i = 0; i < live.size(); ++i) {
        entries.push_back({live[i]->sortingLayer, live[i]->sortingOrder, i, live[i]});
    }
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    RenderContext context{device, camera->WorldToDeviceMatrix(), camera->pixelsPerUnit(), camera->ViewRect()};
    for (const DrawEntry& entry : entries) {
        Renderer* r = entry.renderer;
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
