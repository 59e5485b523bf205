#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/CurrentInstance.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Renderer;

// Something drawn over the world at the end of every frame the render system
// draws (the interface), after every renderer and before the frame ends.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderDevice& device) = 0;
};

// Draws every live renderer through the main camera at the render step of
// the frame, sorted by sorting layer, then order in layer, then creation, and
// tells renderers when they come into or leave the camera's view.
class RenderSystem : public EngineSystem, public CurrentInstance<RenderSystem> {
public:
    // Draws to `device`, which `owned` holds when the system owns it (headless)
    // and a window system holds otherwise.
    RenderSystem(RenderDevice* device, std::unique_ptr<RenderDevice> owned = nullptr);
    ~RenderSystem() override;

    void Render() override;
    RenderDevice* device() const { return _device; }
    uint64_t framesDrawn() const { return _framesDrawn; }
    // Headless only: false skips drawing each frame (visibility is still
    // tracked) and draws just when a screenshot is saved. Simulations use it.
    void SetDrawEveryFrame(bool draw) { _drawEveryFrame = draw; }
    // True: only renderers someone listens to for visibility have it tracked,
    // for runs that never draw (a solver's trials), where bounds are pure cost.
    void SetTrackOnlyWatchedVisibility(bool watchedOnly) { _watchedVisibilityOnly = watchedOnly; }
    // A simulating application tracks only watched visibility.
    void OnSimulating(bool simulating) override { _watchedVisibilityOnly = simulating; }

    // Draws the world as it stands into `device` (what Render does, without
    // visibility changes).
    void DrawWorld(RenderDevice& device) const;
    // Saves the last frame as a PNG. A window's frame is drawn again offscreen
    // at `width` x `height`, since a presented frame cannot be read back.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error, int width, int height);

    // Overlays draw in the order they were added; the owner removes its own.
    void AddOverlay(RenderOverlay* overlay) { _overlays.push_back(overlay); }
    void RemoveOverlay(RenderOverlay* overlay) { std::erase(_overlays, overlay); }

private:
    void UpdateVisibility(const Camera* camera);

    RenderDevice* _device;
    std::unique_ptr<RenderDevice> _owned;
    uint64_t _framesDrawn = 0;
    bool _drawEveryFrame = true;
    bool _watchedVisibilityOnly = false;
    std::vector<RenderOverlay*> _overlays;
    struct DrawEntry {
        int layer, order;
        size_t index;  // in the live list: the tie-break that keeps the sort stable
        Renderer* renderer;
    };
    mutable std::vector<DrawEntry> _drawOrder;  // reused every frame
    std::vector<Renderer*> _visibilityChanges;  // reused every frame
};

}  // namespace engine
