#pragma once

#include <memory>
#include <string>

#include "engine/app/EngineSystem.h"
#include "engine/backend/sdl/SdlRenderDevice.h"

struct SDL_Window;

namespace engine {

// The game window: portrait, resizable, its picture laid out at the reference
// size and letterboxed to keep that aspect whatever the window's shape. At
// the start of each frame it pumps SDL's events and hands each to SdlEvents
// (the application turns focus, visibility and quit into its own events);
// RenderSystem presents through device().
class SdlWindowSystem : public EngineSystem {
public:
    struct Settings {
        std::string title = "Kestrune";
        int width = 540;  // window pixels
        int height = 960;
        Vec2 layout{1080, 1920};  // reference pixels every drawing call is measured in
    };

    // Null with `error` when there is no display (or SDL video cannot start).
    static std::unique_ptr<SdlWindowSystem> Open(const Settings& settings, std::string& error);
    ~SdlWindowSystem() override;

    void PumpEvents() override;
    // Sleeps until an event is queued or `timeoutMs` passed; the event stays
    // queued for the next pump.
    void WaitForEvents(int timeoutMs);

    RenderDevice* device() const { return _device.get(); }
    SDL_Window* window() const { return _window; }

private:
    SdlWindowSystem() = default;

    SDL_Window* _window = nullptr;
    bool _fullScreen = false;  // what the window shows; Screen::FullScreen() is what is wanted
    std::unique_ptr<SdlRenderDevice> _device;
};

}  // namespace engine
