#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Image, Graphic) {
    TypeRegistry::Get().AddEnum(typeid(Image::Type), {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    TypeRegistry::Get().AddEnum(typeid(Image::FillMethod),
                                {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    type.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}

namespace {

// Canvas units per sprite pixel.
float UnitsPerPixel(const Sprite& sprite) {
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : Image::REFERENCE_PIXELS_PER_UNIT;
    return Image::REFERENCE_PIXELS_PER_UNIT / ppu;
}

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees`
// (clockwise on screen from +x) leaves it.
Vec2 OnSquare(float degrees) {
    const float r = degrees * math::DEG2RAD;
    const Vec2 d{std::cos(r), std::sin(r)};
    return d * (1.0f / std::max(std::abs(d.x), std::abs(d.y)));
}

}  // namespace

float Image::PreferredSize(int axis) const {
    if (!sprite) return -1;
    const Rect px = sprite->PixelRect();
    return (axis == 0 ? px.width : px.height) * UnitsPerPixel(*sprite);
}

Rect Image::DrawArea() const {
    Rect area = rectTransform()->rect();
    if (!preserveAspect || type == Type::Sliced || !sprite) return area;
    const Rect px = sprite->PixelRect();
    if (px.width <= 0 || px.height <= 0 || area.width <= 0 || area.height <= 0) return area;
    // Shrink along one axis, staying put about the pivot as a resize would.
    const float spriteAspect = px.width / px.height;
    const Vec2 pivot = rectTransform()->pivot;
    if (area.width / area.height > spriteAspect) {
        const float w = area.height * spriteAspect;
        area.x += (area.width - w) * pivot.x;
        area.width = w;
    } else {
        const float h = area.width / spriteAspect;
        area.y += (area.height - h) * pivot.y;
        area.height = h;
    }
    return area;
}

void Image::AddQuad(Rect a, Rect uv) {
    const int base = static_cast<int>(_vertices.size());
    _vertices.push_back({{a.x, a.y}, {}, {uv.x, uv.y}});
    _vertices.push_back({{a.x + a.width, a.y}, {}, {uv.x + uv.width, uv.y}});
    _vertices.push_back({{a.x + a.width, a.y + a.height}, {}, {uv.x + uv.width, uv.y + uv.height}});
    _vertices.push_back({{a.x, a.y + a.height}, {}, {uv.x, uv.y + uv.height}});
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
}

void Image::BuildSimple(Rect area, Rect uv) {
    AddQuad(area, uv);
}

void Image::BuildSliced(Rect area, Rect uv) {
    const SpriteBorder b = sprite ? sprite->border : SpriteBorder{};
    if (b.IsZero()) return BuildSimple(area, uv);
    const Rect px = sprite->PixelRect();
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    const float unit = UnitsPerPixel(*sprite) / multiplier;
    // Edge sizes in canvas units; on a rectangle too small for both edges
    // they shrink together so they meet in the middle instead of crossing.
    float left = b.left * unit, right = b.right * unit, top = b.top * unit, bottom = b.bottom * unit;
    if (left + right > area.width && left + right > 0) {
        const float k = area.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > area.height && top + bottom > 0) {
        const float k = area.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {area.x, area.x + left, area.x + area.width - right, area.x + area.width};
    const float ys[4] = {area.y, area.y + top, area.y + area.height - bottom, area.y + area.height};
    const float us[4] = {uv.x, uv.x + uv.width * std::min(1.0f, b.left / px.width),
                         uv.x + uv.width * std::max(0.0f, 1 - b.right / px.width), uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * std::min(1.0f, b.top / px.height),
                         uv.y + uv.height * std::max(0.0f, 1 - b.bottom / px.height), uv.y + uv.height};
    const int base = static_cast<int>(_vertices.size());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) _vertices.push_back({{xs[x], ys[y]}, {}, {us[x], vs[y]}});
    }
    // All first triangles, then all second ones: SDL's software renderer turns
    // a pair that forms a rectangle into a blit whose edges it truncates to
    // whole pixels, which opens hairline gaps between the pieces; triangles it
    // rasterises edge to edge.
    for (int half = 0; half < 2; ++half) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                const int i = base + y * 4 + x;
                if (half == 0) {
                    for (int k : {i, i + 1, i + 5}) _indices.push_back(k);
                } else {
                    for (int k : {i, i + 5, i + 4}) _indices.push_back(k);
                }
            }
        }
    }
}

void Image::BuildFilled(Rect area, Rect uv) {
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin == ORIGIN_RIGHT;
        Rect a = area, u = uv;
        a.width *= amount;
        u.width *= amount;
        if (fromRight) {
            a.x = area.x + area.width - a.width;
            u.x = uv.x + uv.width - u.width;
        }
        return AddQuad(a, u);
    }
    if (fillMethod == FillMethod::Vertical) {
        // y runs down: filling from the bottom keeps the lower part.
        const bool fromTop = fillOrigin == ORIGIN_TOP;
        Rect a = area, u = uv;
        a.height *= amount;
        u.height *= amount;
        if (!fromTop) {
            a.y = area.y + area.height - a.height;
            u.y = uv.y + uv.height - u.height;
        }
        return AddQuad(a, u);
    }
    // Radial360: a fan from the centre, worked out on the square [-1, 1]^2 and
    // stretched over the rectangle, so a quarter fill reaches a corner.
    // Angles run clockwise on screen from the right, y down.
    static constexpr float START[4] = {90, 0, 270, 180};  // bottom, right, top, left
    const float start = START[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float a0 = fillClockwise ? start : start - sweep;
    const float a1 = a0 + sweep;
    auto place = [&](Vec2 s) {
        const Vec2 f{(s.x + 1) * 0.5f, (s.y + 1) * 0.5f};  // 0..1 across the rectangle
        _vertices.push_back({{area.x + f.x * area.width, area.y + f.y * area.height},
                             {},
                             {uv.x + f.x * uv.width, uv.y + f.y * uv.height}});
    };
    const int base = static_cast<int>(_vertices.size());
    place({0, 0});
    place(OnSquare(a0));
    // Corners sit at 45 + 90n degrees; each one passed bends the fan's rim.
    for (int n = static_cast<int>(std::floor((a0 - 45) / 90)) + 1; 45 + 90.0f * n < a1; ++n) {
        place(OnSquare(45 + 90.0f * n));
    }
    place(OnSquare(a1));
    const int rim = static_cast<int>(_vertices.size()) - base - 1;
    for (int i = 1; i < rim; ++i) {
        _indices.push_back(base);
        _indices.push_back(base + i);
        _indices.push_back(base + i + 1);
    }
}

void Image::DrawGraphic(UIDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Color tint = color;
    tint.a *= context.alpha;
    if (tint.a <= 0) return;
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uv{0, 0, 1, 1};
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const Rect px = sprite->PixelRect();
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        uv = {px.x / tw, px.y / th, px.width / tw, px.height / th};
    }
    _vertices.clear();
    _indices.clear();
    const Rect area = DrawArea();
    switch (type) {
        case Type::Simple:
            BuildSimple(area, uv);
            break;
        case Type::Sliced:
            BuildSliced(area, uv);
            break;
        case Type::Filled:
            BuildFilled(area, uv);
            break;
    }
    if (_indices.empty()) return;
    const Affine2 toCanvas = rt->LocalToCanvas();
    for (RenderVertex& v : _vertices) {
        v.position = toCanvas.TransformPoint(v.position);
        v.color = tint;
    }
    context.device.DrawTriangles(texture, _vertices, _indices);
}

}  // namespace engine
