#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// One corner of a drawn triangle: screen pixels (top-left origin, y down, in
// the 1080x1920 reference layout), a colour that multiplies the texture, and
// texture coordinates in 0..1 from the image's top-left.
struct RenderVertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

// A textured quad: `corners` clockwise on screen from the top-left of the
// image region (top-left, top-right, bottom-right, bottom-left), so any
// rotation, mirroring or shear of the owner reaches the screen as it is.
struct RenderQuad {
    const Texture* texture = nullptr;  // null: a flat colour
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};  // region of the texture, 0..1 from its top-left
    Color color = Color::White();
};

// What every renderer draws through. The SDL window implements it over an
// SDL_Renderer and the headless image over a rasterizer of our own that
// places and covers pixels the same way, so a frame drawn headless is the
// frame a player sees. Coordinates are reference-layout pixels; the device
// scales them to its real size.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // The reference layout world drawing is measured in, 1080x1920 unless set
    // otherwise; it is letterboxed into the output to keep its aspect.
    virtual Vec2 LayoutSize() const = 0;
    // Real pixels of what is drawn into: the window's drawable area or the image.
    // Changes when a window is resized or turned.
    virtual Vec2 OutputSize() const = 0;

    // --- drawing spaces -------------------------------------------------------
    // Every frame starts in the layout space. Interface canvases cover the
    // whole output instead, bars included: in canvas space the following calls
    // are measured in `size` units stretched over the output (pass a size with
    // the output's aspect, as a canvas scaler gives). EndFrame goes back to
    // the layout space, which is also what pointer positions are reported in.
    virtual void SetCanvasSpace(Vec2 size) = 0;
    virtual void SetLayoutSpace() = 0;
    // Clips the following calls to `rect` (in the current space, top-left
    // corner and size); none lifts the clip. Cleared by a change of space.
    virtual void SetClipRect(const std::optional<Rect>& rect) = 0;
    // Where a layout point lands on the output, in output pixels.
    Vec2 LayoutToOutput(Vec2 layoutPoint) const;
    // The layout point an output pixel shows (outside the letterbox: beyond the layout's edges).
    Vec2 OutputToLayout(Vec2 outputPoint) const;

    virtual void BeginFrame(Color background) = 0;
    // Two triangles by default; a device may draw quads more directly.
    virtual void DrawQuad(const RenderQuad& quad);
    // Indexed triangles (three indices per triangle) with one texture or none.
    virtual void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                               std::span<const int> indices) = 0;
    virtual void EndFrame() = 0;

    // Saves the last finished frame as a PNG; false with `error` when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;

    // --- shapes, built on DrawTriangles --------------------------------------
    // A textured rectangle of `size` centred on `center`, turned clockwise on
    // screen by `degrees`, optionally mirrored.
    void DrawTexture(const Texture* texture, Rect uv, Vec2 center, Vec2 size, float degrees, bool flipX,
                     bool flipY, Color color);
    void DrawLine(Vec2 from, Vec2 to, float width, Color color);
    // Consecutive points joined by segments `width` pixels wide, with rounded joints.
    void DrawPolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    void FillRect(Rect rect, Color color);  // rect.x, rect.y: top-left corner
    void FillCircle(Vec2 center, float radius, Color color, int segments = 24);
    // A convex polygon, points in order.
    void FillPolygon(std::span<const Vec2> points, Color color);

protected:
    // False, with the fault logged, when an index of a whole triangle lies outside `vertices`.
    static bool IndicesInRange(std::span<const RenderVertex> vertices, std::span<const int> indices);

private:
    // Geometry of the shapes above, kept between calls so drawing them allocates nothing once grown.
    std::vector<RenderVertex> _shapeVertices;
    std::vector<int> _shapeIndices;
    std::vector<Vec2> _circlePoints;
};

}  // namespace engine
