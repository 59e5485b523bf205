/*
 * Checks that Tiled maps become engine templates, and that the objects built from them stand where
 * the map drew them with the values it set. The small components at the top are registered by
 * name, so that maps and templates can address their fields as "Component.field". The TiledLevel
 * tests share one path: load a template, instantiate it, then look objects up by layer path. The
 * plain tests build their own application, either to inspect the importer's JSON or to check
 * refusals and the messages logged for them. Two of them write their maps into a build directory,
 * which has to be a resource root before the application is constructed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/tiled/TiledMap.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "support/TestApp.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using json = nlohmann::json;
namespace fs = std::filesystem;

// The numbers matter as well as the names: a map may store the mode as either, so renumbering
// would change what a stored 2 means.
enum TiledTestWalkMode { BACK_FORTH = 0, LOOP = 1, ONCE = 2 };

// A plain value nested in the walker, not a component. A map sets it as one class-typed property,
// "TiledTestWalker.stats".
struct TiledTestStats {
    int lives = 1;
    float armour = 0;
    engine::Color flash;
};

// Has one field for each kind of property value under test: number, colour, object reference,
// point list, enum and nested struct. The field and class names are quoted in the expected error
// messages below, so renaming one means changing those too.
class TiledTestWalker : public engine::Behaviour {
public:
    float health = 1;
    engine::Color tint;
    engine::Ref<GameObject> target;
    // Refers to the object made from a polyline, whereas nodes receives the polyline's points
    // themselves.
    engine::Ref<GameObject> path;
    std::vector<Vec2> nodes;
    TiledTestWalkMode mode = BACK_FORTH;
    TiledTestStats stats;
};

class TiledTestLevel : public engine::Behaviour {
public:
    // The default differs from the 4 that the level map sets, so a property that was never applied
    // shows up as 10.
    int shotCount = 10;
    engine::Ref<GameObject> hero;
};

class TiledTestBox : public engine::Behaviour {};

// Stand-ins for the engine's tilemap components, under other names.
class TiledTestTilemap : public engine::Behaviour {
public:
    // These fields mirror the keys the importer writes for a tile layer: size in cells, cellSize
    // and origin in world units.
    Vec2 size, cellSize, origin;
    std::vector<uint32_t> tiles;
    std::string tileSet;
};
class TiledTestTilemapCollider : public engine::Behaviour {};

}  // namespace

// The second argument is the base type. It is void here because the struct derives from nothing,
// while the components name engine::Behaviour.
KESTRUNE_REGISTER_TYPE(TiledTestStats, void) {
    type.Field("lives", &TiledTestStats::lives)
        .Field("armour", &TiledTestStats::armour)
        .Field("flash", &TiledTestStats::flash);
}
KESTRUNE_REGISTER_TYPE(TiledTestWalker, engine::Behaviour) {
    // Ties the enum's names to its numbers, so that a property holding the text "LOOP" can be
    // turned into the value 1.
    engine::TypeRegistry::Get().AddEnum(typeid(TiledTestWalkMode),
                                        {{"BACK_FORTH", BACK_FORTH}, {"LOOP", LOOP}, {"ONCE", ONCE}});
    type.Field("health", &TiledTestWalker::health)
        .Field("tint", &TiledTestWalker::tint)
        .Field("target", &TiledTestWalker::target)
        .Field("path", &TiledTestWalker::path)
        .Field("nodes", &TiledTestWalker::nodes)
        .Field("mode", &TiledTestWalker::mode)
        .Field("stats", &TiledTestWalker::stats);
}
KESTRUNE_REGISTER_TYPE(TiledTestLevel, engine::Behaviour) {
    type.Field("shotCount", &TiledTestLevel::shotCount).Field("hero", &TiledTestLevel::hero);
}
KESTRUNE_REGISTER_TYPE(TiledTestBox, engine::Behaviour) {}
// The names must equal the JSON keys of the importer's tilemap component, since the same layer
// JSON is later built with this type in its place.
KESTRUNE_REGISTER_TYPE(TiledTestTilemap, engine::Behaviour) {
    type.Field("size", &TiledTestTilemap::size)
        .Field("cellSize", &TiledTestTilemap::cellSize)
        .Field("origin", &TiledTestTilemap::origin)
        .Field("tiles", &TiledTestTilemap::tiles)
        .Field("tileSet", &TiledTestTilemap::tileSet);
}
KESTRUNE_REGISTER_TYPE(TiledTestTilemapCollider, engine::Behaviour) {}

namespace {

// Absolute tolerance, in world units for positions. Applied to a sine and cosine it allows an
// angle to be off by less than a hundredth of a degree.
constexpr float EPS = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
}

// Degrees compared as directions, so -90 and 270 agree.
void ExpectAngle(float actual, float expected, const std::string& what) {
    // Both functions are needed to fix a direction. The cosine alone is 0 for 90 and for -90; the
    // sine, 1 against -1, tells them apart.
    EXPECT_NEAR(std::cos(actual * engine::math::DEG2RAD), std::cos(expected * engine::math::DEG2RAD), EPS)
        << what;
    EXPECT_NEAR(std::sin(actual * engine::math::DEG2RAD), std::sin(expected * engine::math::DEG2RAD), EPS)
        << what;
}

// Loads and instantiates the level afresh for each test, so a test may change objects without
// affecting the next.
class TiledLevel : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl = app.resources().Load<engine::Template>("Tiled/Level");
        // A fatal failure here makes googletest skip the test body, so the bodies can use tmpl and
        // root without checking them.
        ASSERT_TRUE(tmpl);
        root = engine::Instantiate(*tmpl);
        ASSERT_TRUE(root);
    }
    // Looks up a slash-separated path below the root. A miss records a failure naming the path and
    // returns null without ending the test, so a caller that goes on to use the result has to
    // check it first.
    GameObject* Object(const std::string& path) {
        GameObject* go = root->Find(path);
        EXPECT_TRUE(go) << path;
        return go;
    }

    // Declared before app because members are constructed in order and destroyed in reverse: the
    // capture is already there when SetUp loads the level, which is when the import warnings are
    // logged.
    engine::LogCapture log;
    engine::Application app{testing_support::FixtureConfig()};
    std::shared_ptr<engine::Template> tmpl;
    GameObject* root = nullptr;
};

TEST_F(TiledLevel, RootLayersAndMapProperties) {
    EXPECT_EQ(root->Name(), "Level");
    auto* level = root->GetComponent<TiledTestLevel>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->shotCount, 4);
    // Compares pointers: the reference must lead to the very object in this instantiated tree.
    EXPECT_EQ(level->hero.Get(), Object("Actors/Objects/Hero"));
    // value() falls back to an empty string, so a missing property fails as a mismatch instead of
    // throwing.
    EXPECT_EQ(tmpl->properties.value("solution", ""), "45.0;120.5");

    // Layer offsets move the layer objects; a hidden layer starts inactive.
    ExpectNear(Object("Actors")->transform()->position(), {1, 1}, "group offset");
    EXPECT_FALSE(Object("Hidden")->activeSelf());
    EXPECT_TRUE(Object("Actors/Objects")->activeSelf());
    // An unsupported layer is left out with a warning while the rest of the map still loads.
    EXPECT_EQ(root->Find("Sky"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Tiled/Level.tmj: layer 'Sky': image layers are not imported"));
}

TEST_F(TiledLevel, ObjectsAreCentredRotatedAndSizedAsDrawn) {
    // Map: 10x8 tiles of 32 px, so its centre is the origin and one tile is one
    // unit; the "Actors" group is offset by (1, 1). `corner` is a corner of the
    // template's natural box (local) and `drawn` where Tiled drew that corner.
    struct Case {
        // Path from the level root: group, layer, object.
        const char* path;
        Vec2 centre;
        float rotation;
        Vec2 scale;
        Vec2 corner;
        Vec2 drawn;
    };
    // Pixels become units by subtracting the map centre (160, 128), dividing by 32, flipping y and
    // adding the group offset. For TileBox, (96, 128) gives (-64, 0) px, then (-2, 0) units, then
    // (-1, 1) with the offset, which is its drawn corner. Its 2x1 box has its centre (1, 0.5) from
    // that corner; turned by -90 this becomes (0.5, -1), so the centre lands on (-0.5, 0). Tiled's
    // clockwise angles are therefore negative here.
    const Case cases[] = {
        // 2x1 tile object rotated 90° clockwise about its bottom-left corner (96, 128) px.
        {"Actors/Objects/TileBox", {-0.5f, 0}, -90, {2, 1}, {-0.5f, -0.5f}, {-1, 1}},
        // 2x1 rectangle rotated 90° about its top-left corner (192, 64) px.
        {"Actors/Objects/RectBox", {1.5f, 2}, -90, {2, 1}, {-0.5f, 0.5f}, {2, 3}},
        // 2x1 tile object flipped horizontally, against a template 2x2 units in size:
        // the mirrored box's bottom-left is its local bottom-right.
        {"Actors/Objects/Crate", {-3, -2.5f}, 0, {-1, 0.5f}, {1, -1}, {-4, -3}},
        // A point keeps the template's scale.
        {"Actors/Objects/Hero", {1, 1}, 0, {1, 1}, {0, 0}, {1, 1}},
        {"Actors/Objects/Zombie_5", {3.5f, -0.5f}, 0, {1, 1}, {-0.5f, 0.5f}, {3, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = Object(c.path);
        // The lookup has already recorded the failure; going on lets the other cases still report.
        if (!go) continue;
        engine::Transform* t = go->transform();
        ExpectNear(t->position(), c.centre, std::string(c.path) + " centre");
        ExpectAngle(t->rotation(), c.rotation, std::string(c.path) + " rotation");
        ExpectNear(t->localScale(), c.scale, std::string(c.path) + " scale");
        // Checks scale, rotation and position working together, which catches a wrong sign that
        // the separate checks might miss. For Crate, local (1, -1) scaled by (-1, 0.5) is (-1,
        // -0.5), and adding the centre (-3, -2.5) gives (-4, -3).
        ExpectNear(t->TransformPoint(c.corner), c.drawn, std::string(c.path) + " corner");
    }
}

TEST_F(TiledLevel, TemplatesClassEnumAndReferenceProperties) {
    GameObject* z5 = Object("Actors/Objects/Zombie_5");
    GameObject* z6 = Object("Actors/Objects/Zombie_6");
    ASSERT_TRUE(z5 && z6);
    auto* a = z5->GetComponent<TiledTestWalker>();
    auto* b = z6->GetComponent<TiledTestWalker>();
    ASSERT_TRUE(a && b);

    // The object template's values, with the map object's own winning.
    EXPECT_EQ(a->health, 7);
    EXPECT_EQ(b->health, 3);
    // The alpha byte 128 becomes 128/255, about 0.502, not an even half.
    EXPECT_EQ(a->tint, engine::Color(1, 0, 0, 128 / 255.0f));

    EXPECT_EQ(a->mode, LOOP);  // an enum stored by name
    EXPECT_EQ(b->mode, ONCE);  // and by number
    EXPECT_EQ(a->stats.lives, 2);
    EXPECT_EQ(a->stats.armour, 0.5f);
    EXPECT_EQ(a->stats.flash, engine::Color(0, 1, 0, 1));

    EXPECT_EQ(a->target.Get(), Object("Actors/Objects/Hero"));
    // Route sits in a different layer from the zombie, so this reference has to resolve across
    // layers.
    GameObject* route = Object("Actors/Paths/Route");
    EXPECT_EQ(a->path.Get(), route);
}

TEST_F(TiledLevel, PolylinesGivePathNodesAndPoints) {
    GameObject* route = Object("Actors/Paths/Route");
    GameObject* zombie = Object("Actors/Objects/Zombie_5");
    ASSERT_TRUE(route && zombie);
    // World positions of the line's three points. Both forms of the same polyline are held against
    // them: the child objects Node0 to Node2 under Route, and the walker's list of points.
    const Vec2 drawn[] = {{3, 0}, {5, 0}, {5, 1}};
    auto* walker = zombie->GetComponent<TiledTestWalker>();
    // Fatal, because the loop below indexes nodes up to 2.
    ASSERT_EQ(walker->nodes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* node = route->Find("Node" + std::to_string(i));
        ASSERT_TRUE(node) << i;
        ExpectNear(node->transform()->position(), drawn[i], "node " + std::to_string(i));
        // A points field holds the line in its carrier's own space.
        ExpectNear(zombie->transform()->TransformPoint(walker->nodes[i]), drawn[i],
                   "point " + std::to_string(i));
    }
}

TEST(TiledMap, TileLayersBecomeTilemaps) {
    engine::Application app(testing_support::FixtureConfig());
    const fs::path file = fs::path(KESTRUNE_FIXTURES_DIR) / "Tiled/Tiles.tmj";
    // Stops at the intermediate JSON, before any template is built from it, so the exact output
    // and the warnings can be examined.
    engine::TiledMapImport imported = engine::ImportTiledMap(file, "Tiled/Tiles", app.resources());
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good import.
    ASSERT_TRUE(imported.ok()) << imported.errors.front();

    // 4x3 tiles of 16 px at 32 px per unit: cells of half a unit, the map's
    // bottom-left at (-1, -0.75); ids count from 1 within their tileset.
    const json walls = json::parse(R"({
        "name": "Walls", "tag": "Wall",
        "components": [
            {"type": "Tilemap", "size": [4, 3], "cellSize": [0.5, 0.5], "origin": [-1.0, -0.75],
             "tiles": [0, 1, 2, 0, 0, 0, 0, 0, 3, 3, 1, 0], "tileSet": "@Tiled/walls"},
            {"type": "TilemapRenderer"},
            {"type": "TilemapCollider2D"}]})");
    // Compares the whole object, so an extra key, such as a position or an active flag, fails as
    // surely as a wrong value.
    EXPECT_EQ(imported.templateJson["children"][0], walls);

    // Base64 data, a layer offset, a hidden layer, a tileset named by its "resource" property.
    const json& deco = imported.templateJson["children"][1];
    EXPECT_EQ(deco["position"], json::parse("[0.5, -0.5]"));
    EXPECT_EQ(deco["active"], false);
    // Twelve numbers for 4x3 cells, in the same form as the plain list of the Walls layer, so the
    // encoding leaves no trace in the result.
    EXPECT_EQ(deco["components"][0]["tiles"], json::parse("[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2]"));
    EXPECT_EQ(deco["components"][0]["tileSet"], "@Tiles/Props");
    // A flipped tile is a warning, not an error. Its flip bits are dropped and the plain tile
    // number stays in the list, which is why the expected Walls tiles hold nothing above 3.
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_NE(imported.warnings[0].find("layer 'Walls': 1 flipped or rotated tiles are drawn unflipped"),
              std::string::npos);

    // The same JSON builds with components that have those fields.
    engine::TiledImportOptions options;
    // Replaces the component names the importer writes by default. The list has no entry for a
    // renderer, and the test looks only for these two types.
    options.tileLayerTypes = {"TiledTestTilemap", "TiledTestTilemapCollider"};
    std::string error;
    auto tmpl = engine::LoadTiledMap(file, "Tiled/Tiles", app.resources(), error, options);
    ASSERT_TRUE(tmpl) << error;
    GameObject* root = engine::Instantiate(*tmpl);
    ASSERT_TRUE(root);
    auto* tilemap = root->Find("Walls")->GetComponent<TiledTestTilemap>();
    ASSERT_TRUE(tilemap);
    // Index 1 is the second number of the Walls list above.
    EXPECT_EQ(tilemap->tiles[1], 1u);
    EXPECT_TRUE(root->Find("Walls")->GetComponent<TiledTestTilemapCollider>());
}

TEST(TiledMap, MisspeltFieldAndInfiniteMapAreRefusedByName) {
    engine::Application app(testing_support::FixtureConfig());
    engine::LogCapture log;
    // A map with an error yields no template at all, even when only one property is wrong. The
    // reason is found only in the log, hence the capture.
    EXPECT_FALSE(app.resources().Load<engine::Template>("Tiled/Misspelt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Tiled/Misspelt.tmj: layer 'Objects' object 14 'Zombie': property "
                             "'TiledTestWalker.helth': unknown field 'helth' on TiledTestWalker; did you "
                             "mean 'health'?"));
    EXPECT_FALSE(app.resources().Load<engine::Template>("Tiled/Infinite"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Tiled/Infinite.tmj: map: infinite maps are not supported"));
}

// Broken maps written on the fly, each with the message that must name its fault.
TEST(TiledMap, BrokenMapsSayWhatIsWrong) {
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "tiled-broken";
    // Clears what an earlier run left behind. The copy of walls.tsj further down depends on this,
    // as copy_file reports an error when its target already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "Broken");
    // Builds a valid 4x4 map around the part under test, so that the fault is the only thing wrong
    // with it. The arguments are pasted in as raw text: mapExtras and layers follow other elements
    // and must start with a comma, while objects fills an empty array and must not. The tileset
    // path is relative to the map, so it leads out of Broken to the copied walls.tsj.
    auto map = [](const std::string& mapExtras, const std::string& objects, const std::string& layers = "") {
        return R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 32,
                   "tileheight": 32, "tilesets": [{"firstgid": 1, "source": "../walls.tsj"}])" +
               mapExtras +
               R"(, "layers": [{"id": 1, "name": "Objects", "type": "objectgroup", "objects": [)" + objects +
               "]}" + layers + "]}";
    };
    // Left without its closing brace so that a case can append more keys; each case that uses it
    // has to supply the brace.
    const std::string walker = R"({"id": 3, "name": "Z", "type": "Tiled/Walker", "x": 0, "y": 0)";
    struct Case {
        // Also the file name and the resource name, and some expected messages quote it.
        const char* name;
        // The complete text of the file, which lets a case bypass the helper and supply JSON that
        // is cut short or has the wrong types.
        std::string map;
        // A fragment that must occur in a logged error. Where it begins with the layer or object,
        // that location is part of what is tested.
        const char* message;
    };
    // The numbers sit just past a limit or would turn into something plausible if cut to 32 bits.
    // Reference 4294967297 is 2^32 + 1 and would become object 1; gid 1099511627776 is 2^40 and
    // would become 0. HugeLayer keeps both sides at the permitted 4096, but their product,
    // 16777216, exceeds the cap on tiles. In TileOutsideTileset the bad tile has index 5 in rows
    // of 3, which is column 2, row 1, hence cell (2, 1).
    const Case cases[] = {
        {"UnknownMapProperty",
         map(R"(, "class": "Tiled/LevelRoot",
             "properties": [{"name": "shots", "type": "int", "value": 3}])",
             ""),
         "map property 'shots': is neither 'Component.field'"},
        {"RootFieldWithoutClass",
         map(R"(, "properties": [{"name": "TiledTestLevel.shotCount", "type": "int",
             "value": 3}])",
             ""),
         "map property 'TiledTestLevel.shotCount': sets a component of the level root, but the map names no "
         "root template"},
        {"NoClass", map("", R"({"id": 2, "name": "Crate", "x": 0, "y": 0, "width": 32, "height": 32})"),
         "layer 'Objects' object 2 'Crate': has no class"},
        {"UnknownClass", map("", R"({"id": 2, "type": "Tiled/Nothing", "x": 0, "y": 0, "width": 32,
             "height": 32})"),
         "layer 'Objects' object 2 'Nothing': its class 'Tiled/Nothing' names no template that loads"},
        {"MissingTarget", map("", walker + R"(, "properties": [{"name": "TiledTestWalker.target",
             "type": "object", "value": 99}]})"),
         "layer 'Objects' object 3 'Z': property 'TiledTestWalker.target': refers to object 99, which is not "
         "in the map"},
        {"PointsFromABox", map("", walker + R"(, "properties": [{"name": "TiledTestWalker.nodes",
             "type": "object", "value": 3}]})"),
         "property 'TiledTestWalker.nodes': needs a polyline or polygon for its points, but object 3 is a "
         "Rectangle"},
        {"WrongValueType", map("", walker + R"(, "properties": [{"name": "TiledTestWalker.health",
             "type": "string", "value": "lots"}]})"),
         "layer 'Objects' object 3 'Z': property 'TiledTestWalker.health': expected a number, got a string"},
        {"Compressed", map("", "", R"(, {"id": 2, "name": "Walls", "type": "tilelayer", "width": 4,
             "height": 4, "encoding": "base64", "compression": "zlib", "data": "eJw="})"),
         "layer 'Walls': compressed tile data ('zlib') is not supported"},
        {"MisspeltClass", map("", R"({"id": 2, "type": "Tiled/Walkr", "x": 0, "y": 0, "point": true})"),
         "layer 'Objects' object 2 'Walkr': its class 'Tiled/Walkr' names no template that loads (there is "
         "no "
         "Tiled/Walkr.json in the resource folders); did you mean 'Tiled/Walker'?"},
        {"MisspeltComponent", map("", walker + R"(, "properties": [{"name": "TiledTestWalkr.health",
             "type": "float", "value": 2}]})"),
         "layer 'Objects' object 3 'Z': property 'TiledTestWalkr.health': unknown type 'TiledTestWalkr'; did "
         "you mean 'TiledTestWalker'?"},
        {"TileOutsideTileset", map("", "", R"(, {"id": 2, "name": "Walls", "type": "tilelayer", "width": 3,
             "height": 2, "data": [1, 0, 0, 0, 0, 17]})"),
         "Broken/TileOutsideTileset.tmj: layer 'Walls': cell (2, 1): tile 17 is outside the tileset "
         "'../walls.tsj' (tiles 1 to 16)"},
        {"MissingTemplateFile", map("", R"({"id": 2, "template": "../Nowhere.tx", "x": 0, "y": 0})"),
         "layer 'Objects' object 2: cannot read '../Nowhere.tx'"},
        {"NotJson", "{\"type\": \"map\", ", "Broken/NotJson.tmj: malformed JSON"},
        {"WrongFieldType",
         R"({"type": "map", "width": "wide", "height": 4, "tilewidth": 32, "tileheight": 32})",
         "Broken/WrongFieldType.tmj: map: 'width': expected a whole number, got \"wide\""},
        {"WrongNestedType", map("", R"({"id": "two", "x": 0, "y": 0, "point": true})"),
         "Broken/WrongNestedType.tmj: layer 'Objects' object: 'id': expected a whole number"},
        // Values that would overflow the physics or the memory, or wrap as they are read.
        {"BeyondDouble", R"({"type": "map", "width": 4, "height": 4, "tilewidth": 1e400, "tileheight": 32})",
         "Broken/BeyondDouble.tmj: malformed JSON: [json.exception.out_of_range.406] number overflow"},
        {"HugeTiles", R"({"type": "map", "width": 4, "height": 4, "tilewidth": 1e308, "tileheight": 32})",
         "map: 'tilewidth': expected a number from 0.01 to 4096, got 1e+308"},
        {"NegativeMapSize", R"({"type": "map", "width": -4, "height": 4, "tilewidth": 32, "tileheight": 32})",
         "map: 'width': expected a whole number from 1 to 4096, got -4"},
        {"VanishingPixelsPerUnit",
         map(R"(, "properties": [{"name": "pixelsPerUnit", "type": "float", "value": 1e-300}])", ""),
         "map property 'pixelsPerUnit': expected a number from 0.01 to 100000, got 1e-300"},
        {"FarObject", map("", R"({"id": 2, "x": 1e308, "y": 0, "point": true})"),
         "layer 'Objects' object 2 'Point': 'x': expected a number from -1000000 to 1000000, got 1e+308"},
        {"SpunObject", map("", walker + R"(, "rotation": 1e308})"), "'rotation': expected a number from"},
        {"GidPastBits", map("", walker + R"(, "gid": 1099511627776})"),
         "object 3 'Z': 'gid': expected a whole number from 0 to 4294967295, got 1099511627776"},
        {"ReferencePastBits", map("", walker + R"(, "properties": [{"name": "TiledTestWalker.target",
             "type": "object", "value": 4294967297}]})"),
         "property 'TiledTestWalker.target': 'value': expected a whole number from 0 to 2147483647"},
        {"EndlessPolyline",
         map(
             "", R"({"id": 2, "x": 0, "y": 0, "polyline": [)" +
                     [] {
                         std::string points;
                         // 5000 points are over the limit of 4096. The comma goes before each
                         // point but the first, as JSON allows no trailing one.
                         for (int i = 0; i < 5000; ++i)
                             points += std::string(i ? "," : "") + R"({"x": 1, "y": 2})";
                         return points;
                     }() +
                     "]}"),
         "layer 'Objects' object 2 'Polyline': expected a list of at most 4096 points"},
        {"FarPolylinePoint", map("", R"({"id": 2, "x": 0, "y": 0, "polyline": [{"x": 1e308, "y": 0}]})"),
         "'x': expected a number from -1000000 to 1000000, got 1e+308"},
        {"NegativeLayer", map("", "", R"(, {"id": 2, "name": "Walls", "type": "tilelayer", "width": -3,
             "height": -3, "data": []})"),
         "layer 'Walls': 'width': expected a whole number from 0 to 4096, got -3"},
        {"HugeLayer", map("", "", R"(, {"id": 2, "name": "Walls", "type": "tilelayer", "width": 4096,
             "height": 4096, "data": []})"),
         "layer 'Walls': has 16777216 tiles; a layer holds at most 1048576"},
        {"TileNumberPastBits", map("", "", R"(, {"id": 2, "name": "Walls", "type": "tilelayer", "width": 1,
             "height": 1, "data": [4294967297]})"),
         "layer 'Walls': 'data': expected a whole number from 0 to 4294967295"},
        {"DeepGroups",
         map(
             "", "",
             ", " +
                 [] {
                     std::string open, close;
                     // Each group's layers array is left open for the next group, and the closers
                     // are collected alongside. Twenty levels, with ids 10 to 29 and an empty
                     // innermost group, go past the limit of 16.
                     for (int i = 0; i < 20; ++i) {
                         open += R"({"id": )" + std::to_string(10 + i) +
                                 R"(, "name": "G", "type": "group", "layers": [)";
                         close += "]}";
                     }
                     return open + close;
                 }()),
         "group layers nest more than 16 deep"},
        {"DeepPropertyValue",
         map("", walker + R"(, "properties": [{"name": "TiledTestWalker.stats", "type": "class", "value": )" +
                     std::string(150, '[') + std::string(150, ']') + "}]}"),
         "malformed JSON: nested deeper than 100 levels"},
    };
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    // Put at the front, with the fixture roots kept behind it, so "Broken/..." is found here while
    // templates such as Tiled/Walker still come from the fixtures.
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    fs::copy_file(fs::path(KESTRUNE_FIXTURES_DIR) / "Tiled/walls.tsj", dir / "walls.tsj");
    for (const Case& c : cases) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(dir / "Broken" / (std::string(c.name) + ".tmj")) << c.map;
        // A new capture for each case, so that an error logged for an earlier map cannot satisfy
        // this one.
        engine::LogCapture log;
        EXPECT_FALSE(app.resources().Load<engine::Template>(std::string("Broken/") + c.name)) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message))
            << c.name << ": "
            << (log.Entries().empty() ? std::string("nothing logged") : log.Entries()[0].message);
    }
}

// Object templates drawn with a picture of their template: at the picture's
// size the object keeps its template's scale, centred where it was put.
TEST(TiledMap, PictureSizedObjectsKeepTheirTemplatesScale) {
    const fs::path dir = fs::path(KESTRUNE_BINARY_DIR) / "tiled-pictures";
    fs::remove_all(dir);
    fs::create_directories(dir / "Maps");
    // One tile of 64x32 px, marked by objectImages as a picture of a template. The picture itself
    // is never written: the size comes from imagewidth and imageheight. The centre alignment makes
    // an object's x and y its middle, where the tile objects of the level map are placed by their
    // bottom-left corner.
    std::ofstream(dir / "pictures.tsj") << R"({"type": "tileset", "name": "Templates", "tilewidth": 64,
        "tileheight": 32, "tilecount": 1, "columns": 0, "objectalignment": "center",
        "properties": [{"name": "objectImages", "type": "bool", "value": true}],
        "tiles": [{"id": 0, "image": "walker.png", "imagewidth": 64, "imageheight": 32}]})";
    // Supplies the class, tile and size for both map objects. Local tile id 0 with firstgid 1
    // gives gid 1.
    std::ofstream(dir / "Walker.tx") << R"({"type": "template", "tileset": {"firstgid": 1, "source":
        "pictures.tsj"}, "object": {"gid": 1, "type": "Tiled/Walker", "width": 64, "height": 32}})";
    // AsMade takes its size from Walker.tx, while Stretched overrides the width and also sets a
    // property of its own.
    std::ofstream(dir / "Maps/Pictures.tmj") << R"({"type": "map", "orientation": "orthogonal", "width": 4,
        "height": 4, "tilewidth": 32, "tileheight": 32, "layers": [{"id": 1, "name": "Objects",
        "type": "objectgroup", "objects": [
          {"id": 2, "name": "AsMade", "template": "../Walker.tx", "x": 64, "y": 64},
          {"id": 3, "name": "Stretched", "template": "../Walker.tx", "x": 0, "y": 0, "width": 128,
           "height": 32, "properties": [{"name": "TiledTestWalker.health", "type": "float", "value": 5}]}]}]})";
    engine::ApplicationConfig config = testing_support::FixtureConfig();
    config.resourceRoots.insert(config.resourceRoots.begin(), dir);
    engine::Application app(config);
    auto tmpl = app.resources().Load<engine::Template>("Maps/Pictures");
    ASSERT_TRUE(tmpl);
    GameObject* root = engine::Instantiate(*tmpl);
    ASSERT_TRUE(root);
    GameObject* asMade = root->Find("Objects/AsMade");
    GameObject* stretched = root->Find("Objects/Stretched");
    ASSERT_TRUE(asMade && stretched);
    // The map is 128 px square, so (64, 64) is its centre and becomes the origin.
    ExpectNear(asMade->transform()->position(), {0, 0}, "as made: centre");
    ExpectNear(asMade->transform()->localScale(), {1, 1}, "as made: scale");
    // The top-left corner (0, 0) is 64 px, or 2 units, left of and above the centre.
    ExpectNear(stretched->transform()->position(), {-2, 2}, "stretched: centre");
    // Scale is the drawn size over the picture's size: 128/64 by 32/32.
    ExpectNear(stretched->transform()->localScale(), {2, 1}, "stretched: scale");
    ASSERT_TRUE(stretched->GetComponent<TiledTestWalker>());
    EXPECT_EQ(stretched->GetComponent<TiledTestWalker>()->health, 5);
}

}  // namespace
