#include "engine/backend/sdl/SdlWindowSystem.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Drivers that open "windows" nobody can see: without a display SDL may fall
// back on one, and a window run would then play on invisibly for ever.
bool ShowsNothing(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool DriverChosenByUser() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}

// The window's renderer; presenting is the end of its frame.
class WindowRenderDevice : public SdlRenderDevice {
public:
    WindowRenderDevice(SDL_Renderer* renderer, Vec2 layout) : SdlRenderDevice(renderer, layout) {}
    ~WindowRenderDevice() override {
        ReleaseGpuResources();
        SDL_DestroyRenderer(renderer());
    }
    void EndFrame() override {
        SdlRenderDevice::EndFrame();
        SDL_RenderPresent(renderer());
    }
};

}  // namespace

std::unique_ptr<SdlWindowSystem> SdlWindowSystem::Open(const Settings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !DriverChosenByUser()) {
        error = std::string("no display for a window: SDL fell back on its '") + driver +
                "' video driver, which shows nothing; add --headless to run without a window (or set "
                "SDL_VIDEODRIVER=" +
                driver + " to run invisibly on purpose)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlWindowSystem> system(new SdlWindowSystem());
    system->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                           (Screen::FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!system->_window) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(system->_window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(system->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("the window has no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(system->_window);
        system->_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    system->_device = std::make_unique<WindowRenderDevice>(renderer, settings.layout);
    SDL_SetWindowMinimumSize(system->_window, 135, 240);
    system->_fullScreen = Screen::FullScreen();
    return system;
}

SdlWindowSystem::~SdlWindowSystem() {
    _device.reset();
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlWindowSystem::WaitForEvents(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

namespace {

// F11, or Enter with Alt held: down or up.
bool IsFullScreenKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT));
}

}  // namespace

void SdlWindowSystem::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The window's own keys: the game never sees them, so Alt+Enter fires nothing.
        if (IsFullScreenKey(event)) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) Screen::SetFullScreen(!Screen::FullScreen());
            continue;
        }
        // A resize needs nothing here: the renderer's logical size re-letterboxes
        // the picture and maps the mouse back into the reference layout.
        SdlEvents::Dispatch(event);
    }
    if (Screen::FullScreen() != _fullScreen) {
        _fullScreen = Screen::FullScreen();
        SDL_SetWindowFullscreen(_window, _fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

}  // namespace engine
