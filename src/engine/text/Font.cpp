/*
 * Loads font files and opens them with FreeType and HarfBuzz. FromFile checks only that the file
 * is there and that its table directory is plausible, and returns a Font that holds just the path;
 * the first accessor that needs the face runs OpenFile, which reads the bytes and hands them to
 * Open. FromBytes goes to Open directly. Open sets up both libraries over the same buffer and
 * derives the line metrics, so that buffer must stay in place as long as the font lives.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(Font, Asset) {}

namespace {

// One FreeType library for the process: faces are only ever used from the main thread.
FT_Library Library() {
    // Initialised once, on first use. A failed start is remembered as null and not tried again, so
    // callers test for null before making a face.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

std::shared_ptr<Asset> LoadFontResource(const std::filesystem::path& file, const std::string& resourcePath,
                                        ResourceStore&, std::string& error) {
    auto font = Font::FromFile(file.string(), error);
    if (!font) {
        // The error from FromFile is wrapped with the resource path, so the message names the
        // asset as well as the file on disk.
        error = resourcePath + file.extension().string() + ": " + error;
        return nullptr;
    }
    font->SetName(file.stem().string());
    return font;
}

// Exists for its side effect: initialising this constant registers both extensions with the store.
const bool registeredLoaders = [] {
    ResourceStore::RegisterLoader(".ttf", typeid(Font), &LoadFontResource);
    ResourceStore::RegisterLoader(".otf", typeid(Font), &LoadFontResource);
    return true;
}();

}  // namespace

Font::~Font() {
    // Both objects read from _bytes, which is destroyed only after this body has run. Either
    // pointer is null if the font was never opened or could not be.
    if (_shaper) hb_font_destroy(_shaper);
    if (_face) FT_Done_Face(_face);
}

namespace {

// Font files store numbers with the high byte first, whatever the machine: bytes 01 02 give 0x0102
// = 258. At most four bytes fit the result.
uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// The file's table directory, checked against its size, without reading the
// tables: what FreeType would refuse at once (not a font, an empty or cut file).
bool CheckTableDirectory(std::ifstream& in, size_t size, std::string& why) {
    uint8_t head[12] = {};
    if (size < sizeof head || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
        why = size == 0 ? "is empty, not a font" : "is too short to be a font";
        return false;
    }
    const uint32_t tag = BigEndian(head, 4);
    if (tag == 0x74746366) return true;  // 'ttcf': a collection, checked when a face of it is read
    if (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565) {  // TrueType, 'OTTO', 'true'
        why = "is not a TrueType or OpenType font";
        return false;
    }
    const uint32_t tables = BigEndian(head + 4, 2);
    // Each record takes 16 bytes, with the table's offset at byte 8 and its length at byte 12. The
    // count has 16 bits, so this buffer stays under 1 MiB even for a nonsensical header.
    std::vector<uint8_t> records(tables * 16);
    if (tables == 0 ||
        !in.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size()))) {
        why = "has a damaged table directory";
        return false;
    }
    for (uint32_t t = 0; t < tables; ++t) {
        // Held in 64 bits so the sum cannot wrap: in 32 bits, offset 0xFFFFFFF0 plus length 0x20
        // would come out as 0x10 and pass the test.
        const uint64_t offset = BigEndian(&records[t * 16 + 8], 4),
                       length = BigEndian(&records[t * 16 + 12], 4);
        if (offset + length > size) {
            why = "is cut short: a table lies past its end";
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::string& file, std::string& error, int faceIndex) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font file '" + file + "' does not exist";
        return nullptr;
    }
    if (!Library()) {
        error = "FreeType could not start";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so the position is the file's size; it has to be rewound
    // before the directory is read.
    const size_t size = in ? static_cast<size_t>(in.tellg()) : 0;
    in.seekg(0);
    std::string why;
    if (!in) {
        error = "font file '" + file + "' could not be read";
        return nullptr;
    }
    if (!CheckTableDirectory(in, size, why)) {
        error = "'" + file + "' " + why;
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // Only the path and index are stored and _open stays false, so a face index the file does not
    // have shows up at first use, not here.
    font->_file = file;
    font->_faceIndex = faceIndex;
    return font;
}

void Font::OpenFile() {
    // Set before reading, so a file that fails is tried and logged once. Afterwards the accessors
    // return null handles and the default metrics.
    _open = true;
    // Read in one go: a character at a time took longer than shaping the menus' text.
    std::ifstream in(_file, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    if (!in) {
        error = "font file '" + _file + "' could not be read";
    } else if (Open(std::move(bytes), _file, error)) {
        return;
    }
    // Its characters fall to the next face of the chain, or count as missing.
    Log::Error(error + "; its text is set without it");
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& label,
                                      std::string& error, int faceIndex) {
    if (!Library()) {
        error = "FreeType could not start";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_file = label;
    font->_faceIndex = faceIndex;
    // Marks the font as read, so no accessor will take the label for a path and try to open it.
    font->_open = true;
    if (!font->Open(std::move(bytes), label, error)) return nullptr;
    return font;
}

bool Font::Open(std::vector<uint8_t> bytes, const std::string& label, std::string& error) {
    if (bytes.empty()) {
        error = "'" + label + "' is empty, not a font";
        return false;
    }
    // Moved into the member first because FreeType keeps a pointer to the buffer instead of
    // copying it.
    _bytes = std::move(bytes);
    const FT_Error status =
        FT_New_Memory_Face(Library(), _bytes.data(), static_cast<FT_Long>(_bytes.size()), _faceIndex, &_face);
    if (status != 0 || !_face) {
        _face = nullptr;
        error = "'" + label + "' is not a font FreeType can read (" +
                (FT_Error_String(status) ? FT_Error_String(status) : "error " + std::to_string(status)) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(_face) || _face->units_per_EM == 0) {
        FT_Done_Face(_face);
        // Cleared after release so that the destructor does not free the face a second time.
        _face = nullptr;
        error = "'" + label + "' has no scalable outlines";
        return false;
    }
    // HarfBuzz reads the same bytes; the blob does not copy them and the font outlives it.
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(_bytes.data()), static_cast<unsigned>(_bytes.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(_faceIndex));
    _shaper = hb_font_create(face);
    // HarfBuzz objects are reference counted: the font holds the face and the face holds the blob,
    // so dropping the local references here leaves them alive until _shaper is destroyed.
    hb_face_destroy(face);
    hb_blob_destroy(blob);

    const float units = static_cast<float>(_face->units_per_EM);
    // With the scale set to the units per em, the extents come back in font units, and dividing by
    // the same number gives ems: 1800 of 2000 units is 0.9.
    hb_font_set_scale(_shaper, static_cast<int>(units), static_cast<int>(units));
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(_shaper, &extents)) {
        _ascender = extents.ascender / units;
        _descender = extents.descender / units;
        _lineGap = extents.line_gap / units;
    } else {
        _ascender = _face->ascender / units;
        _descender = _face->descender / units;
    }
    return true;
}

std::string Font::FamilyName() const {
    const FT_Face f = face();
    if (!f) return {};
    std::string name = f->family_name ? f->family_name : "";
    if (f->style_name) name += std::string(" ") + f->style_name;
    return name;
}

bool Font::HasGlyph(char32_t codePoint) const {
    // face() must be called first, since it opens the file and fills _face. Glyph index 0 is
    // FreeType's answer for a character the font lacks.
    return face() && FT_Get_Char_Index(_face, codePoint) != 0;
}

}  // namespace engine
