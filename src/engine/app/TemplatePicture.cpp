#include "engine/app/TemplatePicture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The frame just drawn, read back as RGBA.
Surface Frame(Application& app, const std::string& scratch, std::string& error) {
    if (!app.SaveScreenshot(scratch, &error)) return nullptr;
    Surface read(IMG_Load(scratch.c_str()));
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    if (!read) {
        error = "the drawn frame could not be read back: " + std::string(SDL_GetError());
        return nullptr;
    }
    return Surface(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Colour and coverage from the same picture over black (b) and over white (w):
// b = a*c and w = a*c + (1 - a), so a = 1 - (w - b) and c = b / a.
Surface Unblend(SDL_Surface& black, SDL_Surface& white) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, black.w, black.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out || white.w != black.w || white.h != black.h) return nullptr;
    for (int y = 0; y < black.h; ++y) {
        const auto* b = static_cast<const uint8_t*>(black.pixels) + y * black.pitch;
        const auto* w = static_cast<const uint8_t*>(white.pixels) + y * white.pitch;
        auto* o = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < black.w; ++x, b += 4, w += 4, o += 4) {
            const int spread = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
            const int alpha = std::clamp(255 - spread / 3, 0, 255);
            for (int c = 0; c < 3; ++c) o[c] = alpha == 0 ? 0 : std::min(255, b[c] * 255 / alpha);
            o[3] = static_cast<uint8_t>(alpha);
        }
    }
    return out;
}

void EmptyScene(Application& app) {
    app.world().scenes().DestroyAll();
    app.world().TearDownDestroyed();
}

}  // namespace

bool SaveTemplatePicture(Application& app, const Template& tmpl, const std::filesystem::path& file,
                         float pixelsPerUnit, TemplatePictureSize& size, std::string& error) {
    const int frameWidth = app.config().windowWidth, frameHeight = app.config().windowHeight;
    EmptyScene(app);
    GameObject* eye = GameObject::Create("Picture Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    // The frame is letterboxed from the layout size; its height sets the scale.
    camera->orthographicSize = static_cast<float>(frameHeight) / (2.0f * pixelsPerUnit);
    GameObject* shown = Instantiate(tmpl);
    if (!shown) {
        error = tmpl.ResourcePath() + ": does not build (see the errors above)";
        EmptyScene(app);
        return false;
    }
    // One frame: the parts take their first pose; too short for a physics step to move them.
    app.StepFrame();

    float halfWidth = 0, halfHeight = 0;
    for (Renderer* r : shown->GetComponentsInChildren<Renderer>()) {
        Rect b;
        if (!r->enabled() || !r->GetWorldBounds(b)) continue;
        halfWidth = std::max({halfWidth, std::abs(b.x), std::abs(b.x + b.width)});
        halfHeight = std::max({halfHeight, std::abs(b.y), std::abs(b.y + b.height)});
    }
    // The device draws opaque frames, so the picture is drawn over black and
    // again, without time passing, over white: where the two differ, the
    // difference is how transparent the picture is.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    Surface overBlack = Frame(app, file.string() + ".black.png", error);
    camera->backgroundColor = Color(1, 1, 1, 1);
    app.StepFrame(0.0f);
    Surface overWhite = overBlack ? Frame(app, file.string() + ".white.png", error) : nullptr;
    EmptyScene(app);
    if (!overBlack || !overWhite) return false;
    Surface whole = Unblend(*overBlack, *overWhite);
    if (!whole) {
        error = std::string("no picture surface: ") + SDL_GetError();
        return false;
    }
    // Even sizes keep the origin on a pixel corner, exactly at the centre.
    auto side = [pixelsPerUnit](float half, int most) {
        const int pixels = 2 * static_cast<int>(std::ceil(half * pixelsPerUnit + 2));
        return std::clamp(pixels, 2, most - most % 2);
    };
    size.width = side(halfWidth, frameWidth);
    size.height = side(halfHeight, frameHeight);
    SDL_Rect from{(whole->w - size.width) / 2, (whole->h - size.height) / 2, size.width, size.height};
    Surface cut(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!cut) {
        error = std::string("no picture surface: ") + SDL_GetError();
        return false;
    }
    SDL_SetSurfaceBlendMode(whole.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(whole.get(), &from, cut.get(), nullptr);
    if (IMG_SavePNG(cut.get(), file.string().c_str()) != 0) {
        error = "'" + file.string() + "' could not be written: " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
