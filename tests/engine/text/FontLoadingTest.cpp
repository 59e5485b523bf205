/*
 * Checks how fonts and font chains load through a ResourceStore, from damaged files to the shipped
 * chain. The failure cases fill a temporary root with small files and search the error text for
 * the name a user would need to find the mistake. The cases that should succeed read from the
 * default root. The last two go on to lay out text, tying the loaded faces to the count of missing
 * glyphs and to the set of files a text opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/ResourceStore.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The parent folder is made first because an ofstream creates no directories. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before a store reads it.
void Write(const std::string& file, const std::string& bytes) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path SHIPPED = engine::ResourceStore::DefaultRoot() / "Fonts";

TEST(FontLoading, FilesThatAreNotFontsFailWithTheirName) {
    testing_support::TempFolder root;
    Write(root.File("Fonts/Text.ttf"), "this is not a font");
    Write(root.File("Fonts/Empty.otf"), "");
    // The first 600 bytes are those of a genuine font, so unlike Text.ttf this file cannot be
    // turned away by its opening bytes alone.
    Write(root.File("Fonts/Cut.ttf"), Read(SHIPPED / "NotoSans-Regular.ttf").substr(0, 600));
    engine::ResourceStore store({root.Path()});
    // The paths carry no extension: the store has to find the .ttf or .otf itself, and the error
    // must still contain the path as it was asked for.
    for (const char* path : {"Fonts/Text", "Fonts/Empty", "Fonts/Cut"}) {
        std::string error;
        EXPECT_FALSE(store.Load(path, typeid(engine::Font), &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::string error;
    // FromFile bypasses the store and takes a real file name, so here the extension belongs in the
    // message.
    EXPECT_FALSE(engine::Font::FromFile(root.File("Fonts/Missing.ttf"), error));
    EXPECT_NE(error.find("Missing.ttf"), std::string::npos) << error;
}

TEST(FontLoading, ShippedFacesLoadFromBothExtensions) {
    engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
    auto latin = store.Load<engine::Font>("Fonts/NotoSans-Regular");
    auto japanese = store.Load<engine::Font>("Fonts/NotoSansCJKjp-Regular");
    ASSERT_TRUE(latin && japanese);
    EXPECT_TRUE(latin->HasGlyph(U'K'));
    EXPECT_FALSE(latin->HasGlyph(U'ア'));
    EXPECT_TRUE(japanese->HasGlyph(U'ア'));
    EXPECT_GT(latin->ascender(), 0.5f);
    EXPECT_LT(latin->descender(), 0.0f);
}

TEST(FontLoading, AChainNamesItsMissingEntry) {
    testing_support::TempFolder root;
    fs::create_directories(root.File("Fonts"));
    fs::copy_file(SHIPPED / "NotoSans-Regular.ttf", root.File("Fonts/NotoSans-Regular.ttf"));
    // The first entry exists, so only the second can fail; entries are counted from zero, hence
    // the "[1]" expected in the error.
    Write(
        root.File("Fonts/Broken.json"),
        R"({"type": "FontChain", "regular": ["@Fonts/NotoSans-Regular", "@Fonts/NotoSansKlingon-Regular"]})");
    // A misspelt key has to be an error that quotes the key, not a chain that loads with no faces.
    Write(root.File("Fonts/Typo.json"), R"({"type": "FontChain", "regulr": []})");
    engine::ResourceStore store({root.Path()});
    std::string error;
    EXPECT_FALSE(store.Load("Fonts/Broken", typeid(engine::FontChain), &error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("regular"), std::string::npos) << error;
    EXPECT_NE(error.find("[1]"), std::string::npos) << error;
    EXPECT_NE(error.find("Fonts/NotoSansKlingon-Regular"), std::string::npos) << error;
    EXPECT_FALSE(store.Load("Fonts/Typo", typeid(engine::FontChain), &error));
    EXPECT_NE(error.find("regulr"), std::string::npos) << error;
}

TEST(FontLoading, TextWithAnEmptyChainCountsEverythingMissing) {
    engine::TextSettings s;
    s.fonts = std::make_shared<engine::FontChain>();
    engine::TextMesh mesh;
    engine::BuildTextMesh("ab c", s, {100, 100}, mesh);
    // Of the four characters in "ab c" the space is not counted, which leaves 3. The line exists
    // even though nothing is drawn on it.
    EXPECT_EQ(mesh.missingGlyphs, 3);
    EXPECT_TRUE(mesh.batches.empty());
    EXPECT_EQ(mesh.lineCount, 1);
}

// A chain names a face for every script; a text reads only the faces it is set in.
TEST(FontLoading, AChainReadsAFaceOnlyWhenATextNeedsIt) {
    struct Case {
        const char* text;
        const char* language;
        std::vector<std::string> read;
    };
    for (const Case& c :
         {Case{"Kestrune", "", {"NotoSans-Regular"}},
          // Without a language the kana are looked for in each face ahead of the Japanese one.
          Case{"Zombie ゾンビ",
               "",
               {"NotoSans-Regular", "NotoSansArabic-Regular", "NotoSansCJKjp-Regular",
                "NotoSansHebrew-Regular", "NotoSansThai-Regular"}},
          Case{"ゾンビ 3", "ja", {"NotoSansCJKjp-Regular"}},
          Case{"<b>Sieg</b> über", "de", {"NotoSans-Bold", "NotoSans-Regular"}}}) {
        SCOPED_TRACE(c.text);
        // Each case loads its own chain, as a face opened for an earlier text could otherwise
        // still be open and be counted here.
        engine::ResourceStore store({engine::ResourceStore::DefaultRoot()});
        engine::TextSettings s;
        s.fonts = store.Load<engine::FontChain>("Fonts/Default");
        ASSERT_TRUE(s.fonts);
        s.language = c.language;
        s.rich = true;
        engine::TextMesh mesh;
        engine::BuildTextMesh(c.text, s, {1000, 200}, mesh);
        EXPECT_EQ(mesh.missingGlyphs, 0);
        std::vector<std::string> read;
        for (const auto* faces : {&s.fonts->regular, &s.fonts->bold}) {
            for (const auto& f : *faces) {
                if (f->IsOpen()) read.push_back(f->Name());
            }
        }
        // The names were gathered regular faces first, then bold; sorting lets the expected lists
        // be alphabetical, whatever the order within the chain.
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, c.read);
    }
}

}  // namespace
