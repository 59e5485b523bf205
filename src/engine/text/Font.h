#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace engine {

// One face of a TrueType or OpenType file, held in memory: FreeType reads
// its outlines for the glyph atlases, HarfBuzz its layout tables for shaping.
// Loaded from ".ttf" and ".otf" files under resources/.
//
// A face from a file is read only when first asked about: a fallback chain
// lists a face for every script, and most texts need one or two of them.
// Loading checks the file's table directory, so a missing, cut or foreign
// file still fails at load with its name.
class Font : public Asset {
public:
    Font() = default;
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with `error` when the file is missing or not a font. `faceIndex`
    // picks one face of a collection (".ttc"). The outlines are read on first use.
    static std::shared_ptr<Font> FromFile(const std::string& file, std::string& error, int faceIndex = 0);
    // The same from bytes already in memory; `label` names them in errors.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& label,
                                           std::string& error, int faceIndex = 0);

    const std::string& file() const { return _file; }
    // Family and style as the file names them ("Noto Sans", "Bold").
    std::string FamilyName() const;
    bool HasGlyph(char32_t codePoint) const;
    // Has the file been read yet?
    bool IsOpen() const { return _open; }

    // FreeType's face. Its char size is whatever the last rasterisation set.
    FT_Face face() const { return Opened()._face; }
    // HarfBuzz's font over the same bytes; callers set its scale before shaping.
    hb_font_t* shaper() const { return Opened()._shaper; }
    // Line metrics in ems (ascender above the baseline positive, descender below negative).
    float ascender() const { return Opened()._ascender; }
    float descender() const { return Opened()._descender; }
    float lineGap() const { return Opened()._lineGap; }

private:
    // Faces are only ever used from the main thread, so reading on first use needs no lock.
    const Font& Opened() const {
        if (!_open) const_cast<Font*>(this)->OpenFile();
        return *this;
    }
    void OpenFile();
    bool Open(std::vector<uint8_t> bytes, const std::string& label, std::string& error);

    std::string _file;
    int _faceIndex = 0;
    bool _open = false;
    std::vector<uint8_t> _bytes;  // FreeType and HarfBuzz read from these for the font's life
    FT_Face _face = nullptr;
    hb_font_t* _shaper = nullptr;
    float _ascender = 0.8f;
    float _descender = -0.2f;
    float _lineGap = 0;
};

}  // namespace engine
