/*
 * Turns images and sprite descriptions into drawable regions measured in texture pixels. A plain
 * image goes through the registered loader to WholeImage, while a described sprite has its fields
 * checked and corrected in OnAfterLoad. Both ways end in MoveOntoAtlasPage, which rewrites the
 * texture, rect, border and scale together when the texture is part of an atlas page. Size and
 * PixelRect give consistent answers before and after that step, because all pixel values change by
 * the same factor.
 */
#include "engine/render/Sprite.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Sprite, Asset) {
    type.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Range(0, 1e5)
        .Field("pivot", &Sprite::pivot)
        .Field("border", &Sprite::border);
}

bool FieldCodec<SpriteBorder>::Read(SpriteBorder& out, const nlohmann::json& j, LoadContext& ctx) {
    const char* expected = "expected a border [left, top, right, bottom] of pixels at or above 0, got ";
    if (!j.is_array() || j.size() != 4) return ctx.Error(expected + JsonExcerpt(j));
    // Values collect here first, so a bad entry leaves the caller's border untouched.
    float v[4];
    for (int i = 0; i < 4; ++i) {
        double d = 0;
        if (!j[i].is_number() || j[i].get<double>() < 0) return ctx.Error(expected + JsonExcerpt(j));
        if (!detail::ReadFiniteNumber(j[i], d, ctx)) return false;
        v[i] = static_cast<float>(d);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

namespace {

// An image asked for as a Sprite: the texture (cached on its own) in one piece.
std::shared_ptr<Asset> LoadWholeImageSprite(const std::filesystem::path& file,
                                            const std::string& resourcePath, ResourceStore& store,
                                            std::string& error) {
    // The cast gives null both when loading failed and when the asset is no texture; only a load
    // that left no message gets the one below.
    auto texture = std::dynamic_pointer_cast<Texture>(store.Load(resourcePath, typeid(Texture), &error));
    if (!texture) {
        if (error.empty()) error = resourcePath + file.extension().string() + ": not an image";
        return nullptr;
    }
    auto sprite = Sprite::WholeImage(texture);
    sprite->SetName(file.stem().string());
    return sprite;
}

// Initialising this constant is what runs the registrations; its value carries no information.
const bool registeredLoaders = [] {
    ResourceStore::RegisterLoader(".svg", typeid(Sprite), &LoadWholeImageSprite);
    ResourceStore::RegisterOptionalType(typeid(Sprite));
    ResourceStore::RegisterLoader(".png", typeid(Sprite), &LoadWholeImageSprite);
    return true;
}();

}  // namespace

// The rect stays zero here, which PixelRect reads as the whole image; on an atlas page the last
// step replaces it with the image's actual region.
std::shared_ptr<Sprite> Sprite::WholeImage(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->MoveOntoAtlasPage();
    return sprite;
}

void Sprite::MoveOntoAtlasPage() {
    if (!texture || !texture->page() || texture->width() <= 0 || texture->height() <= 0) return;
    // Page pixels per image pixel: more than 1 on a high-density page. Rect,
    // border and pixels per unit all grow by it, so sizes stay as authored.
    const Rect page = texture->pageRect();
    // For example, an image 64 wide that covers 128 page pixels has density 2. With the region at
    // (100, 50), a rect of [10, 0, 20, 20] becomes [120, 50, 40, 40] and 100 pixels per unit
    // become 200, so the width is 0.2 units either way.
    const float density = page.width / texture->width();
    // Has to be taken while texture is still the single image: a zero rect resolves to that
    // image's size, and after the switch it would mean the whole page.
    const Rect image = PixelRect();
    rect = {page.x + image.x * density, page.y + image.y * density, image.width * density,
            image.height * density};
    pixelsPerUnit *= density;
    border = {border.left * density, border.top * density, border.right * density, border.bottom * density};
    texture = texture->page();
}

Rect Sprite::PixelRect() const {
    // A zero in either dimension selects the whole image, not just a zero width.
    if (rect.width > 0 && rect.height > 0) return rect;
    if (!texture) return {};
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec2 Sprite::Size() const {
    Rect r = PixelRect();
    // Guards the division for a sprite whose scale was set in code and did not pass through
    // OnAfterLoad.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return {r.width / ppu, r.height / ppu};
}

// The checks compare rect and border with the image's own size, so they must come before the move
// onto the page, which changes both to page pixels. The scale is corrected before it too, since
// the move multiplies it.
void Sprite::OnAfterLoad() {
    const std::string where = ResourcePath().empty() ? Name() : ResourcePath() + ".json";
    if (!texture) Log::Warning(where + ": sprite has no texture; it draws nothing");
    if (pixelsPerUnit <= 0) {
        Log::Warning(where + ": pixelsPerUnit must be above 0; using 100");
        pixelsPerUnit = 100.0f;
    }
    if (texture && (rect.x < 0 || rect.y < 0 || rect.x + rect.width > texture->width() ||
                    rect.y + rect.height > texture->height())) {
        Log::Warning(where + ": rect reaches outside its " + std::to_string(texture->width()) + "x" +
                     std::to_string(texture->height()) + " texture; it is cut to the image");
        // The corner is clamped first because the size limits depend on it: x 90 and width 20 on
        // an image 100 wide leave a width of 10.
        rect.x = std::max(0.0f, rect.x);
        rect.y = std::max(0.0f, rect.y);
        rect.width = std::min(rect.width, texture->width() - rect.x);
        rect.height = std::min(rect.height, texture->height() - rect.y);
    }
    const Rect px = PixelRect();
    if (border.left + border.right > px.width || border.top + border.bottom > px.height) {
        // Borders that overlap would make the middle of a sliced image run backwards.
        Log::Warning(where + ": border is wider or taller than the sprite's " +
                     std::to_string(int(px.width)) + "x" + std::to_string(int(px.height)) +
                     " pixels; sliced images shrink it to fit");
    }
    MoveOntoAtlasPage();
}

}  // namespace engine
