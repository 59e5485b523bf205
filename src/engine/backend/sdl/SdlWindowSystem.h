#pragma once

#include <memory>
#include <string>

#include "engine/app/EngineSystem.h"
#include "engine/backend/sdl/SdlRenderDevice.h"

struct SDL_Window;

namespace engine {

// The game window: portrait, resizable, its picture laid out at the reference
// size and letterboxed to keep that aspect whatever the window's shape. At
// step 1 of each frame it pumps SDL's events, hands each to SdlEvents and
// notes a close request; RenderSystem presents through device().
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

    void PollInput() override;
    bool QuitRequested() const override { return _quitRequested; }

    RenderDevice* device() const { return _device.get(); }
    SDL_Window* window() const { return _window; }

private:
    SdlWindowSystem() = default;

    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderDevice> _device;
    bool _quitRequested = false;
};

}  // namespace engine
