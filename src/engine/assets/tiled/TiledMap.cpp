/*
 * Turns a Tiled JSON map into a Template. LoadTiledMap runs MapImporter, which walks the map, its
 * layers and their objects, writes a node for each into templateJson and notes in `origins` which
 * map element every path came from. It then builds the result once, and Explain rewords build
 * errors in terms of the map. Sizes and units are read first, because later conversions divide by
 * them; references between objects are filled in last, because an object may refer to one that
 * comes after it. Fail collects faults so that one run can report several, while a value out of
 * range throws and ends the import.
 */
#include "engine/assets/tiled/TiledMap.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "engine/assets/JsonText.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/NearestNames.h"

namespace engine {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The top bits of a gid are flips (horizontal, vertical, anti-diagonal) and
// the hexagonal 120° rotation; the rest is the tile.
constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
// On tile objects these two flips become a negative scale; in tile layers a flagged cell is only
// counted for a warning.
constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
// Clearing these four bits leaves the tile number: 0x80000005 is tile 5 mirrored horizontally. For
// the same reason first gids and tile counts are limited to UINT32_MAX >> 4, which is 0x0fffffff.
constexpr uint32_t GID_FLAGS = 0xf0000000u;

// ApplyProperties refuses other plain names on the map, so that a misspelt one is reported instead
// of having no effect.
const char* const RESERVED_MAP_PROPERTIES[] = {"pixelsPerUnit", "template", "solution"};

// Limits on what a map may hold, checked before anything is made from it.
constexpr double MAX_COORDINATE = 1e6;  // pixels: positions, sizes, offsets
constexpr double MAX_DEGREES = 1e6;
// The minimum lies above zero because the tile width is the default for _ppu, and coordinates are
// divided by that.
constexpr double MIN_TILE_PIXELS = 0.01, MAX_TILE_PIXELS = 4096;
constexpr double MIN_PIXELS_PER_UNIT = 0.01, MAX_PIXELS_PER_UNIT = 1e5;
constexpr int64_t MAX_MAP_SIDE = 4096;               // tiles across or down
// Needed beside MAX_MAP_SIDE: a layer of 4096 by 4096 keeps within both sides but has 16777216
// cells, sixteen times this limit.
constexpr size_t MAX_LAYER_TILES = size_t{1} << 20;  // one tile layer
constexpr size_t MAX_LINE_POINTS = 4096;             // one polyline or polygon
// BuildLayers and BuildLayer call each other once per level, so this also bounds their recursion.
constexpr int MAX_GROUP_DEPTH = 16;                  // group layers inside group layers

// A value out of its range: thrown by the checked readers, reported once by Run.
struct BadMapValue {
    std::string where;
    std::string what;
};

// Up to nine significant digits without trailing zeros: 0.01 prints as "0.01", where
// std::to_string would give "0.010000".
std::string Decimal(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", d);
    return text;
}

// The number at `key`, `fallback` when absent (NaN: the key must be there).
double NumberOf(const json& o, const char* key, double fallback, double low, double high,
                const std::string& where) {
    // NaN marks a required key because no real default can be NaN. It has to be tested with isnan,
    // as NaN does not even equal itself.
    if (!o.is_object() || !o.contains(key)) {
        if (std::isnan(fallback)) throw BadMapValue{where, std::string("has no '") + key + "'"};
        return fallback;
    }
    const json& v = o[key];
    if (!v.is_number())
        throw BadMapValue{where, std::string("'") + key + "': expected a number, got " + JsonExcerpt(v)};
    const double d = v.get<double>();
    // Phrased as "not inside", so that NaN, for which every comparison is false, would be refused
    // too.
    if (!(d >= low && d <= high)) {
        throw BadMapValue{where, std::string("'") + key + "': expected a number from " + Decimal(low) +
                                     " to " + Decimal(high) + ", got " + JsonExcerpt(v)};
    }
    return d;
}

// Takes a float without a fraction as well: 3.0 gives 3, while 3.5 throws.
int64_t WholeValue(const json& v, const std::string& key, int64_t low, int64_t high,
                   const std::string& where) {
    const bool whole =
        v.is_number_integer() || (v.is_number_float() && v.get<double>() == std::trunc(v.get<double>()));
    if (!whole) throw BadMapValue{where, "'" + key + "': expected a whole number, got " + JsonExcerpt(v)};
    // Each kind of JSON number is compared in its own type. Unsigned comes first because
    // is_number_integer is true for it too, and 18446744073709551615 read as int64_t would become
    // -1 and slip under the upper limit.
    const bool inside = v.is_number_unsigned()  ? v.get<uint64_t>() <= static_cast<uint64_t>(high)
                        : v.is_number_integer() ? v.get<int64_t>() >= low && v.get<int64_t>() <= high
                                                : v.get<double>() >= static_cast<double>(low) &&
                                                      v.get<double>() <= static_cast<double>(high);
    if (!inside) {
        throw BadMapValue{where, "'" + key + "': expected a whole number from " + std::to_string(low) +
                                     " to " + std::to_string(high) + ", got " + JsonExcerpt(v)};
    }
    return v.is_number_integer() ? v.get<int64_t>() : static_cast<int64_t>(v.get<double>());
}

// The whole number at `key`; `required` when there is no fallback.
int64_t WholeOf(const json& o, const char* key, std::optional<int64_t> fallback, int64_t low, int64_t high,
                const std::string& where) {
    // A value that is no object at all is treated like one that lacks the key.
    if (!o.is_object() || !o.contains(key)) {
        if (!fallback) throw BadMapValue{where, std::string("has no '") + key + "'"};
        return *fallback;
    }
    return WholeValue(o[key], key, low, high, where);
}

// Passed to NumberOf as the fallback for a key that must be there.
constexpr double REQUIRED = std::numeric_limits<double>::quiet_NaN();

struct Tileset {
    // Gids from here up to the next set's first gid belong to this set.
    uint32_t firstGid = 0;
    std::string label;            // for messages
    std::string resource;         // resource path of the tile-set asset
    std::string resourceProblem;  // why `resource` is empty
    Vec2 anchor{0, 1};       // where a tile object's x, y sits, as a fraction of its box from the top-left
    uint32_t tileCount = 0;  // 0: not stated
    // A set of pictures of templates ("objectImages"): a tile object drawn at
    // its picture's size keeps its template's scale.
    bool objectImages = false;
    Vec2 tileSize;                        // pixels, for tiles cut from one image
    std::map<uint32_t, Vec2> imageSizes;  // pixels, per tile id of an image collection
    // A tile id without an image of its own is cut from the set's single image, so it has the
    // common size.
    Vec2 SizeOf(uint32_t localId) const {
        auto it = imageSizes.find(localId);
        return it == imageSizes.end() ? tileSize : it->second;
    }
};
using Tilesets = std::vector<Tileset>;

// Picks the set with the highest first gid not above `gid`, in whatever order the list is: with
// sets from 1 and 33, gid 32 finds the first and gid 40 the second. Null when every set starts
// higher. A gid past the end of the last set still finds that set, so BuildTileLayer checks
// tileCount itself.
const Tileset* TilesetOf(const Tilesets& sets, uint32_t gid) {
    const Tileset* best = nullptr;
    for (const auto& s : sets) {
        if (s.firstGid <= gid && (!best || s.firstGid > best->firstGid)) best = &s;
    }
    return best;
}

// Tiled's "objectalignment"; "unspecified" means bottom-left on orthogonal maps.
Vec2 AlignmentAnchor(const std::string& alignment) {
    static const std::map<std::string, Vec2> anchors = {
        {"topleft", {0, 0}},    {"top", {0.5f, 0}},       {"topright", {1, 0}},
        {"left", {0, 0.5f}},    {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
        {"bottomleft", {0, 1}}, {"bottom", {0.5f, 1}},    {"bottomright", {1, 1}},
    };
    auto it = anchors.find(alignment);
    // A word missing from the table gets the bottom-left corner too, without an error.
    return it == anchors.end() ? Vec2{0, 1} : it->second;
}

// Gathers six bits per character and emits a byte whenever eight are there: "AQAAAA==" gives 1, 0,
// 0, 0. False for a foreign character or for data after '='; `out` then keeps the bytes decoded so
// far. Leftover bits at the end are dropped.
bool Base64Decode(const std::string& in, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding) return false;
        // At most 12 bits are ever waiting, so what shifts out at the top has already been
        // emitted.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xffu));
        }
    }
    return true;
}

enum class Shape { Rectangle, Ellipse, Text, Tile, Point, Polyline, Polygon };

// Used in messages, and by BuildObjects to name an object that has neither a name nor a class.
const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::Rectangle:
            return "Rectangle";
        case Shape::Ellipse:
            return "Ellipse";
        case Shape::Text:
            return "Text";
        case Shape::Tile:
            return "Tile";
        case Shape::Point:
            return "Point";
        case Shape::Polyline:
            return "Polyline";
        case Shape::Polygon:
            return "Polygon";
    }
    return "Object";
}

// The first mark found decides, so anything with a gid is a tile. Tiled puts no mark on a
// rectangle, which is why that is what remains.
Shape ShapeOf(const json& o) {
    if (o.contains("gid")) return Shape::Tile;
    if (o.contains("polyline")) return Shape::Polyline;
    if (o.contains("polygon")) return Shape::Polygon;
    if (o.value("point", false)) return Shape::Point;
    if (o.value("ellipse", false)) return Shape::Ellipse;
    if (o.contains("text")) return Shape::Text;
    return Shape::Rectangle;
}

bool IsLine(Shape s) {
    return s == Shape::Polyline || s == Shape::Polygon;
}

// Where a node sits in the template JSON: as a pointer (to fill it in later)
// and as the path load errors print.
struct Node {
    json::json_pointer pointer;
    std::string loadPath;
};

// The root's path is empty, and a child of it must not start with a dot.
std::string JoinPath(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}

// `index` must be the place the child is about to take in the parent's "children", so callers pass
// the array's size before they push. Child 2 of the first layer gets the pointer
// "/children/0/children/2" and the path "children[0].children[2]".
Node ChildNode(const Node& parent, size_t index) {
    return {parent.pointer / "children" / index,
            JoinPath(parent.loadPath, "children[" + std::to_string(index) + "]")};
}

json ToJson(Vec2 v) {
    return json::array({v.x, v.y});
}

// Tiled writes "#AARRGGBB" (or "#RRGGBB"); the engine reads "#RRGGBBAA".
std::optional<std::string> EngineColour(const std::string& s) {
    // The length is tested first, so s[0] is not read from an empty string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return std::nullopt;
    if (s.size() == 7) return s;
    // Moves the alpha digits to the end: "#80ff0000" becomes "#ff000080".
    return "#" + s.substr(3) + s.substr(1, 2);
}

// Class values carry no member types, so colour-looking strings are taken as colours.
json ConvertClassValue(const json& v) {
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = ConvertClassValue(it.value());
        return out;
    }
    // Only the nine-character form is reordered; "#RRGGBB" reads the same in both notations and
    // can pass as it is.
    if (v.is_string() && v.get<std::string>().size() == 9) {
        if (auto c = EngineColour(v.get<std::string>())) return *c;
    }
    return v;
}

// Decides what an object reference turns into: the target's points when the field is a
// std::vector<Vec2>, otherwise its path. An unregistered component or an unknown field gives
// false, so it gets the path.
bool FieldWantsPoints(const std::string& component, const std::string& field) {
    const TypeInfo* type = TypeRegistry::Get().Find(component);
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    return f && f->cppType == std::type_index(typeid(std::vector<Vec2>));
}

// A property name that sets a component field.
struct FieldTarget {
    std::string overrideKey;  // "Child/Path:Component", ":Component" for the object itself
    std::string component;
    std::string field;
};

// Nullopt for plain names; `bad` when the name looks like a field but is malformed.
std::optional<FieldTarget> ParseFieldName(const std::string& name, bool& bad) {
    bad = false;
    // The first colon ends the child path and the dot is sought only behind it, so a child's name
    // may contain dots: "Wheel.L:Spinner.speed" gives "Wheel.L" and "Spinner.speed".
    size_t colon = name.find(':');
    std::string path = colon == std::string::npos ? "" : name.substr(0, colon);
    std::string rest = colon == std::string::npos ? name : name.substr(colon + 1);
    size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        // "Glow:Light" has a colon but no field and is malformed; "layer" has neither colon nor
        // dot and is a plain name.
        bad = colon != std::string::npos;
        return std::nullopt;
    }
    // "Arm/Hand:SpriteRenderer.color" gives the key "Arm/Hand:SpriteRenderer" and the field
    // "color". "Bullet.speed" gives ":Bullet", the object itself.
    FieldTarget t{path + ":" + rest.substr(0, dot), rest.substr(0, dot), rest.substr(dot + 1)};
    // Refuses "Bullet.", ".speed" and "Bullet.a.b". A target is returned even then, so callers
    // must look at `bad` first.
    bad = t.component.empty() || t.field.empty() || t.field.find('.') != std::string::npos;
    return t;
}

// What carries a property decides what it may set. Map and Instance nodes stand for templates and
// take overrides; a Marker has no template and a Layer no components, so they take just "layer"
// and "tag".
enum class Holder { Map, Layer, TileLayer, Instance, Marker };

// What other objects' references need to know about an object, kept by id once its node is
// written.
struct Placed {
    std::string path;  // below the level root: "Layer/Name"
    Shape shape = Shape::Rectangle;
    std::vector<Vec2> points;  // polylines and polygons: level-space points
};

// A property that names an object, held back until the whole map has been walked.
struct PendingRef {
    // A path from the root of the finished JSON. A raw pointer to the value would not survive its
    // node being moved into the parent's array.
    json::json_pointer slot;
    int target = 0;
    bool wantsPoints = false;
    Affine2 carrier;  // level space of the object carrying the property
    std::string where;
};

// A parsed object template with the tilesets its own gid counts in, an empty list when it names
// none.
struct TemplateFile {
    json object;
    Tilesets tilesets;
};

// One instance serves one import: its lists and caches fill up and are not cleared. It refers to
// the store, the options and the result without owning them, so they must outlive it.
class MapImporter {
public:
    MapImporter(const fs::path& file, const std::string& resourcePath, ResourceStore& store,
                const TiledImportOptions& options, TiledMapImport& out)
        : _file(fs::absolute(file).lexically_normal()),
          _display(resourcePath + ".tmj"),
          _store(store),
          _options(options),
          _out(out) {
        _mapDir = _file.parent_path();
        // Climbs one folder for each '/' in the resource path: with "Levels/One" the map lies in
        // "Levels", and its parent is the root.
        _root = _mapDir;
        for (char c : resourcePath) {
            if (c == '/') _root = _root.parent_path();
        }
    }

    void Run() {
        json map;
        if (std::string why; !ParseJsonFile(_file, map, why)) {
            _out.errors.push_back(_display + ": " + why);
            return;
        }
        // Both kinds of exception become ordinary errors here, so checked readers deep in the walk
        // can throw without each caller passing a failure on.
        try {
            Import(map);
        } catch (const BadMapValue& bad) {
            Fail(bad.where, bad.what);
        } catch (const json::exception& e) {
            // A field of the wrong JSON type somewhere: a damaged file.
            Fail("map", std::string("malformed map: ") + e.what());
        }
    }

private:
    // Records the fault without stopping. It returns false so that a function with a bool result
    // can end in `return Fail(...)`.
    bool Fail(const std::string& where, const std::string& what) {
        _out.errors.push_back(_display + ": " + where + ": " + what);
        return false;
    }
    void Warn(const std::string& where, const std::string& what) {
        _out.warnings.push_back(_display + ": " + where + ": " + what);
    }

    // Moves the origin from the map's top-left corner to its centre and turns y upwards. A map of
    // 20 by 10 tiles of 16 pixels is 320 by 160; at 16 pixels per unit, pixel (0, 0) becomes (-10,
    // 5) and (320, 160) becomes (10, -5). The map's size and _ppu must be set before.
    Vec2 ToWorld(double px, double py) const {
        return {static_cast<float>((px - _widthPx / 2) / _ppu),
                static_cast<float>((_heightPx / 2 - py) / _ppu)};
    }
    // For offsets and for points relative to an object: scaled and flipped but not shifted, so
    // (32, 16) at 16 pixels per unit is (2, -1).
    Vec2 ToWorldVector(double dx, double dy) const {
        return {static_cast<float>(dx / _ppu), static_cast<float>(-dy / _ppu)};
    }

    // The file's resource path inside one of the store's folders or, for a
    // map placed there by its file name, the folder the map lies in.
    std::optional<std::string> ResourcePathOf(const fs::path& file) const {
        std::vector<fs::path> roots;
        for (const auto& r : _store.Roots()) roots.push_back(fs::absolute(r).lexically_normal());
        // Comes last, so a folder of the store that holds the file wins.
        roots.push_back(_root);
        for (const auto& root : roots) {
            fs::path rel = fs::absolute(file).lexically_normal().lexically_relative(root);
            // A path starting with ".." leaves this root, and an empty one means there is no
            // relative path between the two.
            if (rel.empty() || *rel.begin() == "..") continue;
            // Resource paths have no extension: "Tiles/Ground.tsj" becomes "Tiles/Ground".
            rel.replace_extension();
            return rel.generic_string();
        }
        return std::nullopt;
    }

    // A '/' would look like one more step in a reference such as "#Layer/Name", and a ':' like the
    // start of a component in an override key. Callers ignore the result and walk on, since the
    // recorded error already refuses the map.
    bool CheckName(const std::string& name, const std::string& where) {
        if (name.find_first_of("/:") == std::string::npos) return true;
        return Fail(where, "the name '" + name + "' may not contain '/' or ':' (they separate object paths)");
    }

    void Import(const json& map) {
        if (!map.is_object()) {
            Fail("map", "expected a Tiled map (a JSON object)");
            return;
        }
        if (map.value("type", "map") != "map") {
            Fail("map", "not a Tiled map (its type is '" + map.value("type", "") + "')");
            return;
        }
        if (map.value("infinite", false)) {
            Fail("map",
                 "infinite maps are not supported: untick 'Infinite' in the map properties and save again");
            return;
        }
        const std::string orientation = map.value("orientation", "orthogonal");
        if (orientation != "orthogonal") {
            Fail("map", "only orthogonal maps are supported, not " + orientation);
            return;
        }
        // Sizes have no fallback: positions are measured from the map's centre, which is unknown
        // without them.
        _tileWidth = NumberOf(map, "tilewidth", REQUIRED, MIN_TILE_PIXELS, MAX_TILE_PIXELS, "map");
        _tileHeight = NumberOf(map, "tileheight", REQUIRED, MIN_TILE_PIXELS, MAX_TILE_PIXELS, "map");
        const int64_t columns = WholeOf(map, "width", std::nullopt, 1, MAX_MAP_SIDE, "map");
        const int64_t rows = WholeOf(map, "height", std::nullopt, 1, MAX_MAP_SIDE, "map");
        _widthPx = columns * _tileWidth;
        _heightPx = rows * _tileHeight;

        const json properties = map.value("properties", json::array());
        if (!properties.is_array()) {
            Fail("map",
                 "properties in the old object form are not supported: save the map with Tiled 1.2 or later");
            return;
        }
        // at() throws for a property without a name, which Run reports as a malformed map. One
        // without a value is kept as null, and a repeated name keeps its last value.
        for (const auto& p : properties)
            _out.properties[p.at("name").get<std::string>()] = p.value("value", json());

        // Unless the map says otherwise, one tile is one world unit wide.
        _ppu = _tileWidth;
        if (_out.properties.contains("pixelsPerUnit")) {
            const json& v = _out.properties["pixelsPerUnit"];
            if (!v.is_number() ||
                !(v.get<double>() >= MIN_PIXELS_PER_UNIT && v.get<double>() <= MAX_PIXELS_PER_UNIT)) {
                Fail("map property 'pixelsPerUnit'",
                     "expected a number from " + Decimal(MIN_PIXELS_PER_UNIT) + " to " +
                         Decimal(MAX_PIXELS_PER_UNIT) + ", got " + JsonExcerpt(v));
                return;
            }
            _ppu = v.get<double>();
        }
        // The map's "template" property wins over its class, even when it is empty; the level root
        // then has no template.
        std::string rootTemplate = map.value("class", "");
        if (_out.properties.contains("template")) {
            const json& v = _out.properties["template"];
            if (!v.is_string()) {
                Fail("map property 'template'", "expected the resource path of a template");
                return;
            }
            rootTemplate = v.get<std::string>();
        }
        _hasRootTemplate = !rootTemplate.empty();

        // Read before the layers, which look up their gids here. Merged hands out pointers to this
        // list, so it must not be replaced afterwards.
        _mapTilesets = ReadTilesets(map.value("tilesets", json::array()), _mapDir);

        json& root = _out.templateJson;
        root = json::object();
        root["name"] = _file.stem().string();
        if (_hasRootTemplate) root["template"] = rootTemplate;
        Node rootNode{json::json_pointer(), ""};
        // The empty path matches any build error, so Explain falls back on "map" when nothing
        // closer fits.
        _out.origins.push_back({"", "map"});
        ApplyProperties(properties, root, rootNode, "map", Holder::Map, Affine2{});

        json children = BuildLayers(map.value("layers", json::array()), rootNode, Vec2{}, "", 0);
        if (!children.empty()) _out.templateJson["children"] = std::move(children);
        // Has to follow the line that attaches the children, because the recorded slots lead
        // through them.
        ResolveReferences();
    }

    // --- tilesets and object templates --------------------------------------

    Tilesets ReadTilesets(const json& list, const fs::path& baseDir) {
        // Serves the map and object templates alike. `baseDir` is the folder of the file that
        // holds the list, as the sources are relative to it. A set that cannot be read is reported
        // and left out.
        Tilesets sets;
        for (const auto& ts : list) {
            Tileset t;
            // Taken from the list entry and not from the tileset file: it tells where this map
            // starts counting, and another map may start the same set elsewhere.
            t.firstGid =
                static_cast<uint32_t>(WholeOf(ts, "firstgid", std::nullopt, 1, UINT32_MAX >> 4, "tileset"));
            // An embedded set is its own body; for an external one the file's content takes its
            // place below.
            json body = ts;
            std::optional<fs::path> file;
            if (ts.contains("source")) {
                const std::string source = ts["source"].get<std::string>();
                t.label = source;
                const std::string where = "tileset '" + source + "'";
                file = (baseDir / source).lexically_normal();
                if (file->extension() == ".tsx") {
                    Fail(where, "XML tilesets are not supported: save the tileset as JSON (.tsj)");
                    continue;
                }
                const json* read = ReadJsonFile(*file, where);
                if (!read) continue;
                body = *read;
            } else {
                t.label = ts.value("name", "embedded");
            }
            t.anchor = AlignmentAnchor(body.value("objectalignment", "unspecified"));
            const std::string where = "tileset '" + t.label + "'";
            t.tileCount = static_cast<uint32_t>(WholeOf(body, "tilecount", 0, 0, UINT32_MAX >> 4, where));
            t.tileSize = {static_cast<float>(NumberOf(body, "tilewidth", 0, 0, MAX_COORDINATE, where)),
                          static_cast<float>(NumberOf(body, "tileheight", 0, 0, MAX_COORDINATE, where))};
            for (const auto& tile : body.value("tiles", json::array())) {
                // Only a tile with an image of its own states a width. Others listed here keep the
                // common tileSize.
                if (!tile.contains("imagewidth")) continue;
                t.imageSizes[static_cast<uint32_t>(WholeOf(tile, "id", 0, 0, UINT32_MAX >> 4, where))] = {
                    static_cast<float>(NumberOf(tile, "imagewidth", 0, 0, MAX_COORDINATE, where)),
                    static_cast<float>(NumberOf(tile, "imageheight", 0, 0, MAX_COORDINATE, where))};
            }
            for (const auto& p : body.value("properties", json::array())) {
                if (p.value("name", "") == "resource" && p.value("value", json()).is_string()) {
                    t.resource = p["value"].get<std::string>();
                }
                if (p.value("name", "") == "objectImages") t.objectImages = p.value("value", false) == true;
            }
            // Without a "resource" property the path follows from where the file lies. A failure
            // is kept rather than reported, because a set used just for tile objects needs no
            // asset; BuildTileLayer reports it once a layer draws from the set.
            if (t.resource.empty()) {
                if (!file) {
                    t.resourceProblem =
                        "the embedded tileset '" + t.label +
                        "' has no 'resource' property naming its tile-set asset (or export it as a "
                        ".tsj inside the resource folder)";
                } else if (auto rp = ResourcePathOf(*file)) {
                    t.resource = *rp;
                } else {
                    t.resourceProblem =
                        "the tileset '" + t.label +
                        "' lies outside the resource folder: give it a 'resource' property naming its "
                        "tile-set asset";
                }
            }
            sets.push_back(std::move(t));
        }
        return sets;
    }

    // Parses each file once per import. The pointer stays good until the importer is gone, as
    // std::map does not move its entries.
    const json* ReadJsonFile(const fs::path& file, const std::string& where) {
        auto it = _files.find(file.string());
        if (it != _files.end()) return it->second ? &*it->second : nullptr;
        // Made before parsing and left empty on failure, so a second request returns null without
        // repeating the error.
        std::optional<json>& slot = _files[file.string()];
        json parsed;
        if (std::string why; !ParseJsonFile(file, parsed, why)) {
            const std::string name = file.lexically_relative(_mapDir).generic_string();
            Fail(where, why == "cannot be read" ? "cannot read '" + name + "'" : why + " in '" + name + "'");
            return nullptr;
        }
        slot = std::move(parsed);
        if (!slot->is_object()) {
            Fail(where, "'" + file.lexically_relative(_mapDir).generic_string() + "' is not a JSON object");
            slot.reset();
            return nullptr;
        }
        return &*slot;
    }

    // Keeps each parsed template at a fixed address, because Merged gives out pointers to its
    // tilesets.
    const TemplateFile* ReadTemplateFile(const fs::path& file, const std::string& where) {
        auto it = _templates.find(file.string());
        if (it != _templates.end()) return &it->second;
        const json* j = ReadJsonFile(file, where);
        if (!j) return nullptr;
        if (!j->contains("object") || !(*j)["object"].is_object()) {
            Fail(where, "the object template '" + file.filename().string() + "' holds no object");
            return nullptr;
        }
        TemplateFile tf;
        tf.object = (*j)["object"];
        // A template names one tileset, so it is wrapped into a list. Its source is relative to
        // the template file and not to the map.
        if (j->contains("tileset"))
            tf.tilesets = ReadTilesets(json::array({(*j)["tileset"]}), file.parent_path());
        return &_templates.emplace(file.string(), std::move(tf)).first->second;
    }

    // The object with its template's fields and properties under its own.
    json Merged(const json& o, const std::string& where, const Tilesets*& gidTilesets) {
        gidTilesets = &_mapTilesets;
        if (!o.contains("template")) return o;
        const TemplateFile* tf =
            ReadTemplateFile((_mapDir / o["template"].get<std::string>()).lexically_normal(), where);
        // An unreadable template is already recorded as an error; the object goes on as it stands
        // so that its other faults show up too.
        if (!tf) return o;
        json merged = tf->object;
        // The object's own keys win. "properties" is left to the loop below, since replacing the
        // list whole would lose the template's other entries.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() != "properties" && it.key() != "template") merged[it.key()] = it.value();
        }
        // A tile object's gid counts in the tilesets of whichever file wrote it.
        if (!o.contains("gid") && merged.contains("gid")) gidTilesets = &tf->tilesets;
        // Merges by name: a template with a = 1, b = 2 and an object with b = 5, c = 3 give a = 1,
        // b = 5, c = 3.
        json props = tf->object.value("properties", json::array());
        for (const auto& p : o.value("properties", json::array())) {
            bool replaced = false;
            for (auto& q : props) {
                if (q.value("name", "") == p.value("name", "")) {
                    q = p;
                    replaced = true;
                }
            }
            if (!replaced) props.push_back(p);
        }
        merged["properties"] = std::move(props);
        return merged;
    }

    // --- layers -------------------------------------------------------------

    // Names made unique among siblings: every bearer of a shared name gets "_<id>".
    static std::vector<std::string> UniqueNames(const std::vector<std::pair<std::string, int>>& named) {
        // Counting comes first, so the first bearer is renamed as well: "Crate" with ids 4 and 9
        // beside "Door" gives "Crate_4", "Crate_9" and "Door". A name then does not depend on
        // which sibling the file lists first.
        std::map<std::string, int> count;
        for (const auto& [name, id] : named) ++count[name];
        std::vector<std::string> out;
        for (const auto& [name, id] : named)
            out.push_back(count[name] > 1 ? name + "_" + std::to_string(id) : name);
        return out;
    }

    // Filters and names the layers first and builds them afterwards, because a name is settled
    // only when its siblings are known. `parentOffset` is the sum of the enclosing groups' offsets
    // in world units, and `parentLabel` is their names joined by '/'.
    json BuildLayers(const json& layers, const Node& parent, Vec2 parentOffset,
                     const std::string& parentLabel, int depth) {
        if (depth > MAX_GROUP_DEPTH) {
            Fail("layer '" + parentLabel + "'",
                 "group layers nest more than " + std::to_string(MAX_GROUP_DEPTH) + " deep");
            return json::array();
        }
        std::vector<const json*> kept;
        std::vector<std::pair<std::string, int>> named;
        for (const auto& layer : layers) {
            const std::string type = layer.value("type", "");
            const std::string name = layer.value("name", "");
            const std::string label = parentLabel.empty() ? name : parentLabel + "/" + name;
            if (type != "tilelayer" && type != "objectgroup" && type != "group") {
                Warn("layer '" + label + "'",
                     (type == "imagelayer" ? std::string("image layers are not imported")
                                           : "unknown layer type '" + type + "'") +
                         "; skipped");
                continue;
            }
            // `kept` and `named` grow together, so one index means the same layer in both. The
            // pointers lead into `layers`, which the caller holds during the call.
            kept.push_back(&layer);
            named.push_back(
                {name.empty() ? "Layer" : name,
                 static_cast<int>(WholeOf(layer, "id", 0, 0, INT32_MAX, "layer '" + label + "'"))});
        }
        std::vector<std::string> names = UniqueNames(named);
        json children = json::array();
        for (size_t i = 0; i < kept.size(); ++i) {
            // The size of `children` and not the place in the file: skipped layers leave no gap,
            // and the node's path must match the finished array.
            Node node = ChildNode(parent, children.size());
            children.push_back(BuildLayer(*kept[i], names[i], node, parentOffset, parentLabel, depth));
        }
        return children;
    }

    json BuildLayer(const json& layer, const std::string& name, const Node& node, Vec2 parentOffset,
                    const std::string& parentLabel, int depth) {
        const std::string label = parentLabel.empty() ? name : parentLabel + "/" + name;
        const std::string where = "layer '" + label + "'";
        _out.origins.push_back({node.loadPath, where});
        CheckName(name, where);

        json j = json::object();
        j["name"] = name;
        Vec2 offset = ToWorldVector(NumberOf(layer, "offsetx", 0, -MAX_COORDINATE, MAX_COORDINATE, where),
                                    NumberOf(layer, "offsety", 0, -MAX_COORDINATE, MAX_COORDINATE, where));
        // The layer's own offset alone, as the node is positioned relative to its parent.
        if (offset != Vec2{}) j["position"] = ToJson(offset);
        if (!layer.value("visible", true)) j["active"] = false;
        // From here on `offset` is measured from the level root, which objects need for
        // level-space points. Added any earlier, the parents' offsets would count twice.
        offset += parentOffset;

        const std::string type = layer["type"].get<std::string>();
        const json properties = layer.value("properties", json::array());
        if (type == "tilelayer") {
            // Must come before ApplyProperties, which accepts component fields only on a node that
            // has "components".
            BuildTileLayer(layer, j, where);
            ApplyProperties(properties, j, node, where, Holder::TileLayer, Affine2{});
        } else if (type == "objectgroup") {
            json children = BuildObjects(layer.value("objects", json::array()), node, offset, label, where);
            if (!children.empty()) j["children"] = std::move(children);
            ApplyProperties(properties, j, node, where, Holder::Layer, Affine2{});
        } else {
            json children = BuildLayers(layer.value("layers", json::array()), node, offset, label, depth + 1);
            if (!children.empty()) j["children"] = std::move(children);
            ApplyProperties(properties, j, node, where, Holder::Layer, Affine2{});
        }
        return j;
    }

    // Writes "components" only once the whole grid has been checked; after a recorded fault `j` is
    // left as it was.
    void BuildTileLayer(const json& layer, json& j, const std::string& where) {
        if (layer.contains("chunks")) {
            Fail(where, "chunked tile data (an infinite map) is not supported");
            return;
        }
        const std::string compression = layer.value("compression", "");
        if (!compression.empty()) {
            Fail(where,
                 "compressed tile data ('" + compression +
                     "') is not supported: set the tile layer format to CSV or uncompressed Base64 in the "
                     "map properties and save again");
            return;
        }
        // Zero is accepted: the layer then has no cells and needs no tile set.
        const int columns = static_cast<int>(WholeOf(layer, "width", std::nullopt, 0, MAX_MAP_SIDE, where));
        const int rows = static_cast<int>(WholeOf(layer, "height", std::nullopt, 0, MAX_MAP_SIDE, where));
        const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        if (cells > MAX_LAYER_TILES) {
            Fail(where, "has " + std::to_string(cells) + " tiles; a layer holds at most " +
                            std::to_string(MAX_LAYER_TILES));
            return;
        }
        const std::string encoding = layer.value("encoding", "csv");
        const json& data = layer.at("data");
        std::vector<uint32_t> gids;
        if (encoding == "csv") {
            if (!data.is_array()) {
                Fail(where, "expected the tile data as a list of numbers");
                return;
            }
            // Compared before the loop, so a list of the wrong length is not copied.
            if (data.size() != cells) {
                Fail(where, "has " + std::to_string(data.size()) + " tiles for a " + std::to_string(columns) +
                                "x" + std::to_string(rows) + " layer");
                return;
            }
            for (const auto& v : data) {
                // Stricter than WholeValue, which would take 3.0; here a float, text or a negative
                // number is refused.
                if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) {
                    Fail(where, "expected tile numbers, got " + JsonExcerpt(v));
                    return;
                }
                gids.push_back(static_cast<uint32_t>(WholeValue(v, "data", 0, UINT32_MAX, where)));
            }
        } else if (encoding == "base64") {
            std::vector<uint8_t> bytes;
            // A tile is four bytes and takes less than six Base64 characters, so six per tile
            // leaves room for padding and line breaks. Longer text is refused before it is
            // decoded.
            if (!data.is_string() || data.get<std::string>().size() > MAX_LAYER_TILES * 6 ||
                !Base64Decode(data.get<std::string>(), bytes) || bytes.size() % 4 != 0) {
                Fail(where, "the Base64 tile data is damaged");
                return;
            }
            // Four bytes per tile, lowest first: 05 00 00 80 gives 0x80000005, tile 5 with the
            // horizontal flip. The top byte is widened to unsigned because a set high bit would
            // otherwise land in an int's sign.
            for (size_t i = 0; i < bytes.size(); i += 4) {
                gids.push_back(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) |
                               (static_cast<uint32_t>(bytes[i + 3]) << 24));
            }
        } else {
            Fail(where, "unknown tile data encoding '" + encoding + "'");
            return;
        }
        // The CSV branch has compared its count already; this catches Base64 text of the wrong
        // length.
        if (gids.size() != cells) {
            Fail(where, "has " + std::to_string(gids.size()) + " tiles for a " + std::to_string(columns) +
                            "x" + std::to_string(rows) + " layer");
            return;
        }

        TileLayerGrid grid;
        grid.columns = columns;
        grid.rows = rows;
        grid.cellSize = {static_cast<float>(_tileWidth / _ppu), static_cast<float>(_tileHeight / _ppu)};
        // y points down in pixels, so the bottom edge is at rows times the tile height. Ten rows
        // of 16 pixels in the 320 by 160 map give (-10, -5).
        grid.origin = ToWorld(0, rows * _tileHeight);
        grid.tiles.reserve(cells);
        const Tileset* used = nullptr;
        int flipped = 0;
        for (size_t i = 0; i < gids.size(); ++i) {
            const uint32_t raw = gids[i];
            const uint32_t gid = raw & ~GID_FLAGS;
            if (gid == 0) {
                grid.tiles.push_back(0);
                continue;
            }
            if (raw & GID_FLAGS) ++flipped;
            // Tiled counts cells from the top-left corner, as its status bar shows them.
            const std::string cell = where + ": cell (" + std::to_string(i % static_cast<size_t>(columns)) +
                                     ", " + std::to_string(i / static_cast<size_t>(columns)) + ")";
            const Tileset* set = TilesetOf(_mapTilesets, gid);
            if (!set) {
                Fail(cell, "tile " + std::to_string(gid) + " belongs to no tileset of the map");
                return;
            }
            // The subtraction cannot wrap, because TilesetOf returns a set that starts at or below
            // the gid. A set of 32 tiles from 1 covers 1 to 32, so gid 33 fails here.
            if (set->tileCount > 0 && gid - set->firstGid >= set->tileCount) {
                Fail(cell, "tile " + std::to_string(gid) + " is outside the tileset '" + set->label +
                               "' (tiles " + std::to_string(set->firstGid) + " to " +
                               std::to_string(set->firstGid + set->tileCount - 1) + ")");
                return;
            }
            // Cells store only an index within one set, so an index from a second set would pick
            // the wrong picture.
            if (used && set != used) {
                Fail(where, "uses tiles of two tilesets ('" + used->label + "' and '" + set->label +
                                "'); a tilemap draws from one, so split the layer");
                return;
            }
            used = set;
            // Gid 37 in a set from 33 is that set's tile 4 and is stored as 5, because 0 means an
            // empty cell.
            grid.tiles.push_back(gid - set->firstGid + 1);
        }
        // An empty layer has used no set, so a missing resource does not matter to it.
        if (used) {
            if (used->resource.empty()) {
                Fail(where, used->resourceProblem);
                return;
            }
            grid.tileSet = used->resource;
        }
        if (flipped > 0)
            Warn(where, std::to_string(flipped) + " flipped or rotated tiles are drawn unflipped");
        j["components"] = TileLayerComponents(grid, _options.tileLayerTypes);
    }

    // --- objects ------------------------------------------------------------

    struct MergedObject {
        json object;
        // Points at _mapTilesets or at the list in a cached TemplateFile; both stay in place until
        // the import ends.
        const Tilesets* gidTilesets = nullptr;
        std::string cls;
    };

    json BuildObjects(const json& objects, const Node& layerNode, Vec2 layerOffset,
                      const std::string& layerLabel, const std::string& layerWhere) {
        std::vector<MergedObject> merged;
        std::vector<std::pair<std::string, int>> named;
        for (const auto& o : objects) {
            const int id = static_cast<int>(WholeOf(o, "id", 0, 0, INT32_MAX, layerWhere + " object"));
            MergedObject m;
            m.object = Merged(o, layerWhere + " object " + std::to_string(id), m.gidTilesets);
            m.cls = m.object.value("class", "");
            // Tiled has written an object's class under either key, depending on its version.
            if (m.cls.empty()) m.cls = m.object.value("type", "");
            std::string name = m.object.value("name", "");
            if (name.empty()) {
                // Named after the last part of the class, so "Effects/Spark" gives "Spark".
                // Without a '/', rfind gives npos and adding 1 wraps to 0, which keeps the whole
                // class. An object without a class is named after its shape.
                name = m.cls.empty() ? ShapeName(ShapeOf(m.object)) : m.cls.substr(m.cls.rfind('/') + 1);
            }
            named.push_back({name, id});
            merged.push_back(std::move(m));
        }
        std::vector<std::string> names = UniqueNames(named);
        json children = json::array();
        for (size_t i = 0; i < merged.size(); ++i) {
            Node node = ChildNode(layerNode, children.size());
            children.push_back(BuildObject(merged[i], names[i], node, layerOffset, layerLabel, layerWhere));
        }
        return children;
    }

    // Writes an object's node: checks its class, moves the position to the box's centre, works out
    // the scale, and records the object for references before its properties are applied. An
    // object without a class is a marker, which only points and lines may be.
    json BuildObject(const MergedObject& m, const std::string& name, const Node& node, Vec2 layerOffset,
                     const std::string& layerLabel, const std::string& layerWhere) {
        const json& o = m.object;
        const int id = static_cast<int>(WholeOf(o, "id", 0, 0, INT32_MAX, layerWhere + " object"));
        const std::string where = layerWhere + " object " + std::to_string(id) + " '" + name + "'";
        _out.origins.push_back({node.loadPath, where});
        CheckName(name, where);
        // References find objects by id, so a second bearer would take the first one's place in
        // _placed. Objects without an id share 0 and meet this check as well.
        if (_placed.count(id)) Fail(where, "shares its id with another object of the map");

        const Shape shape = ShapeOf(o);
        const double x = NumberOf(o, "x", 0, -MAX_COORDINATE, MAX_COORDINATE, where);
        const double y = NumberOf(o, "y", 0, -MAX_COORDINATE, MAX_COORDINATE, where);
        const double w = NumberOf(o, "width", 0, 0, MAX_COORDINATE, where);
        const double h = NumberOf(o, "height", 0, 0, MAX_COORDINATE, where);
        const double degrees = NumberOf(o, "rotation", 0, -MAX_DEGREES, MAX_DEGREES, where);
        const uint32_t rawGid = static_cast<uint32_t>(WholeOf(o, "gid", 0, 0, UINT32_MAX, where));

        json j = json::object();
        j["name"] = name;
        if (!m.cls.empty()) {
            j["template"] = m.cls;
            CheckClass(m.cls, where);
        } else if (shape != Shape::Point && !IsLine(shape)) {
            Fail(where,
                 "has no class: set its class to the template to place (only points, polylines and "
                 "polygons may go without one, as markers and paths)");
        }

        // Tiled turns an object clockwise (y down) about its x, y, which is the
        // top-left of a box, or for a tile object the corner its tileset aligns to.
        Vec2 position = ToWorld(x, y);
        bool boxy = shape != Shape::Point && !IsLine(shape);
        if (boxy) {
            Vec2 anchor{0, 0};
            if (shape == Shape::Tile) {
                const Tileset* set = m.gidTilesets ? TilesetOf(*m.gidTilesets, rawGid & ~GID_FLAGS) : nullptr;
                // A gid found in no set gets the corner that Tiled uses when a set states none.
                anchor = set ? set->anchor : Vec2{0, 1};
            }
            const double r = degrees * math::DEG2RAD;
            // Offset from the anchor to the centre, turned with the object. A 32 by 32 box
            // anchored bottom-left at (100, 100) has dx = 16, dy = -16 and its centre at (116,
            // 84); turned by 90 degrees, the centre is at (116, 116).
            const double dx = (0.5 - anchor.x) * w, dy = (0.5 - anchor.y) * h;
            position =
                ToWorld(x + dx * std::cos(r) - dy * std::sin(r), y + dx * std::sin(r) + dy * std::cos(r));
        }
        // Clockwise with y down is a negative angle with y up. Zero is handled apart, as negating
        // it would give -0.0.
        const float rotation = degrees == 0 ? 0.0f : static_cast<float>(-degrees);
        j["position"] = ToJson(position);
        if (rotation != 0) j["rotation"] = rotation;

        Vec2 scale{1, 1};
        bool scaled = false;
        // Set only for a tile from a set of template pictures; such an object is scaled against
        // its picture and not against the template's natural size.
        const Tileset* pictures =
            shape == Shape::Tile && m.gidTilesets ? TilesetOf(*m.gidTilesets, rawGid & ~GID_FLAGS) : nullptr;
        if (pictures && !pictures->objectImages) pictures = nullptr;
        if (pictures && w > 0 && h > 0) {
            // A picture of its template: at the picture's own size it is the template as made.
            const Vec2 picture = pictures->SizeOf((rawGid & ~GID_FLAGS) - pictures->firstGid);
            // A 64 by 32 object with a 32 by 32 picture gets the scale (2, 1). At the picture's
            // own size no "scale" is written, which leaves the template's in force.
            if (picture.x > 0 && picture.y > 0 && (w != picture.x || h != picture.y)) {
                scale = {static_cast<float>(w / picture.x), static_cast<float>(h / picture.y)};
                scaled = true;
            }
        } else if (boxy && w > 0 && h > 0 && !m.cls.empty()) {
            // A box of 128 by 64 pixels at 32 pixels per unit measures 4 by 2 units; a template of
            // natural size 2 by 2 then gets the scale (2, 1). No result means an error is
            // recorded, and the scale stays out.
            if (auto natural = NaturalSize(m.cls, where)) {
                scale = {static_cast<float>(w / _ppu / natural->x),
                         static_cast<float>(h / _ppu / natural->y)};
                scaled = true;
            }
        }
        // The flip only changes the sign, so it combines with a scale found above: (2, 1) mirrored
        // horizontally becomes (-2, 1).
        if (shape == Shape::Tile && (rawGid & FLIPPED_HORIZONTALLY)) scale.x = -scale.x, scaled = true;
        if (shape == Shape::Tile && (rawGid & FLIPPED_VERTICALLY)) scale.y = -scale.y, scaled = true;
        if (scaled) j["scale"] = ToJson(scale);
        if (!o.value("visible", true)) j["active"] = false;

        // Leads from the object's own space to level space. The layer's offset is added here
        // because "position" is relative to the layer.
        const Affine2 transform = Affine2::TRS(layerOffset + position, rotation, scale);
        Placed placed{layerLabel + "/" + name, shape, {}};
        // Each vertex becomes a child, "Node0", "Node1" and so on, placed relative to the object.
        // The same points are also kept in level space, for references from other objects.
        if (IsLine(shape)) {
            json nodes = json::array();
            const json& line = o[shape == Shape::Polyline ? "polyline" : "polygon"];
            // Thrown before the first child is made, so an overlong list costs nothing.
            if (!line.is_array() || line.size() > MAX_LINE_POINTS) {
                throw BadMapValue{
                    where, "expected a list of at most " + std::to_string(MAX_LINE_POINTS) + " points"};
            }
            for (const auto& p : line) {
                Vec2 local =
                    ToWorldVector(NumberOf(p, "x", REQUIRED, -MAX_COORDINATE, MAX_COORDINATE, where),
                                  NumberOf(p, "y", REQUIRED, -MAX_COORDINATE, MAX_COORDINATE, where));
                nodes.push_back(
                    {{"name", "Node" + std::to_string(nodes.size())}, {"position", ToJson(local)}});
                placed.points.push_back(transform.TransformPoint(local));
            }
            j["children"] = std::move(nodes);
        }
        _placed[id] = std::move(placed);

        ApplyProperties(o.value("properties", json::array()), j, node, where,
                        m.cls.empty() ? Holder::Marker : Holder::Instance, transform);
        return j;
    }

    // An object's class must name a template; a slip of the keyboard gets the nearest names.
    void CheckClass(const std::string& cls, const std::string& where) {
        // A class may name a JSON template or another map.
        if (_store.Find(cls, ".json") || _store.Find(cls, ".tmj")) return;
        if (_templateNames.empty()) {
            _templateNames = _store.List("", ".json");
            for (auto& t : _store.List("", ".tmj")) _templateNames.push_back(std::move(t));
        }
        Fail(where, "its class '" + cls + "' names no template that loads (there is no " + cls +
                        ".json in the resource folders)" + DidYouMean(cls, _templateNames));
    }

    // The template root's "size" (world units), following nested templates.
    std::optional<Vec2> NaturalSize(const std::string& cls, const std::string& where) {
        // Failures are cached too: a template that does not load or states a bad size is reported
        // for the first object that uses it, and later ones get nullopt without another message.
        if (auto it = _naturalSizes.find(cls); it != _naturalSizes.end()) return it->second;
        std::optional<Vec2>& result = _naturalSizes[cls];
        std::string path = cls;
        // Goes from a root to the template it names until one states a size, so the outermost size
        // wins. The limit ends a chain that leads back to itself.
        for (int depth = 0; depth < 16; ++depth) {
            std::string error;
            auto tmpl = std::dynamic_pointer_cast<Template>(_store.Load(path, typeid(Template), &error));
            if (!tmpl) {
                Fail(where, "its class '" + cls + "' names no template that loads: " + error);
                return result;
            }
            const json& data = tmpl->data;
            if (data.contains("size")) {
                const json& s = data["size"];
                // Scales divide by it, so a vanishing size would make them overflow.
                if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number() &&
                    s[0].get<double>() >= 1e-3 && s[1].get<double>() >= 1e-3 && s[0].get<double>() <= 1e6 &&
                    s[1].get<double>() <= 1e6) {
                    result = Vec2{s[0].get<float>(), s[1].get<float>()};
                } else {
                    Fail(where, "template '" + path +
                                    "' has a \"size\" that is not [width, height] from 0.001 to 1e6");
                }
                return result;
            }
            if (!data.contains("template") || !data["template"].is_string()) break;
            path = data["template"].get<std::string>();
        }
        // Nothing in the chain states a size, so 1 by 1 unit is assumed: a box of 3 by 2 units
        // then gets the scale (3, 2).
        result = Vec2{1, 1};
        return result;
    }

    // --- properties ---------------------------------------------------------

    void ApplyProperties(const json& properties, json& j, const Node& node, const std::string& where,
                         Holder holder, const Affine2& carrier) {
        if (!properties.is_array()) {
            Fail(where, "properties in the old object form are not supported");
            return;
        }
        // A plain name is stored on the node itself, a field name leads into a component. A faulty
        // property is reported and skipped, so the others are still checked.
        for (const auto& prop : properties) {
            const std::string name = prop.at("name").get<std::string>();
            const std::string pwhere =
                holder == Holder::Map ? "map property '" + name + "'" : where + ": property '" + name + "'";
            bool bad = false;
            std::optional<FieldTarget> target = ParseFieldName(name, bad);
            if (bad) {
                Fail(pwhere, "expected 'Component.field' or 'Child/Path:Component.field'");
                continue;
            }
            if (!target) {
                // Import has already stored the map's plain properties; here their names are just
                // checked.
                if (holder == Holder::Map) {
                    bool reserved = false;
                    for (const char* r : RESERVED_MAP_PROPERTIES) reserved = reserved || name == r;
                    if (!reserved) {
                        Fail(pwhere,
                             "is neither 'Component.field' for the level root nor one the importer reads "
                             "(pixelsPerUnit, template, solution)");
                    }
                    continue;
                }
                if (name != "layer" && name != "tag") {
                    Fail(pwhere, "is neither 'Component.field' nor 'layer' or 'tag'");
                    continue;
                }
                json value;
                int ref = 0;
                if (ConvertValue(prop, pwhere, value, ref)) j[name] = value;
                continue;
            }

            // Where the value goes, from this node.
            std::vector<std::string> keys;
            if (holder == Holder::Map || holder == Holder::Instance) {
                if (holder == Holder::Map && !_hasRootTemplate) {
                    Fail(pwhere,
                         "sets a component of the level root, but the map names no root template (set the "
                         "map's class)");
                    continue;
                }
                // Gives the form {"overrides": {":Bullet": {"speed": 20}}}, in which a node
                // changes what its template made.
                keys = {"overrides", target->overrideKey, target->field};
            } else if (holder == Holder::TileLayer && target->overrideKey[0] == ':' &&
                       (target->component == _options.tileLayerTypes.tilemap ||
                        target->component == _options.tileLayerTypes.collider) &&
                       j.contains("components")) {
                keys = {"components", target->component == _options.tileLayerTypes.tilemap ? "0" : "1",
                        target->field};
            } else if (holder == Holder::Marker) {
                Fail(pwhere, "sets a component field, but the object has no class (no template) to carry it");
                continue;
            } else {
                Fail(pwhere, holder == Holder::TileLayer
                                 ? "a tile layer sets only fields of its " + _options.tileLayerTypes.tilemap +
                                       " and " + _options.tileLayerTypes.collider + ", and 'layer' and 'tag'"
                                 : std::string("a layer sets only 'layer' and 'tag'"));
                continue;
            }
            // Three views of one walk: `slot` is the JSON pointer, `loadPath` the text that build
            // errors use, and `at` the value itself, created where it is missing. On the first
            // layer's first object, the keys above end at
            // "children[0].children[0].overrides.:Bullet.speed".
            json::json_pointer slot = node.pointer;
            std::string loadPath = node.loadPath;
            json* at = &j;
            for (size_t k = 0; k < keys.size(); ++k) {
                const std::string& key = keys[k];
                slot = slot / key;
                // In an array the key is a number and prints in brackets; in an object it is a
                // name and follows a dot.
                const bool index = at->is_array();
                loadPath = index ? loadPath + "[" + key + "]" : JoinPath(loadPath, key);
                at = index ? &(*at)[std::stoul(key)] : &(*at)[key];
                // A fault of the component itself (a misspelt one) is the property's too.
                if (k + 2 == keys.size()) _out.origins.push_back({loadPath, pwhere});
            }
            // Explain prefers the longest matching path, so an error about this value names the
            // property and not the whole object.
            _out.origins.push_back({loadPath, pwhere});

            json value;
            int ref = 0;
            if (!ConvertValue(prop, pwhere, value, ref)) continue;
            *at = value;
            // The null just written holds the place until ResolveReferences fills it. Id 0 is not
            // queued, so its null stays.
            if (ref != 0) {
                _pending.push_back(
                    {slot, ref, FieldWantsPoints(target->component, target->field), carrier, pwhere});
            }
        }
    }

    // Tiled's typed value as template JSON; `ref` receives an object id to resolve later.
    bool ConvertValue(const json& prop, const std::string& where, json& value, int& ref) {
        // A property without a type is read as text.
        const std::string type = prop.value("type", "string");
        if (!prop.contains("value")) return Fail(where, "has no value");
        const json& v = prop["value"];
        if (type == "color") {
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s.empty()) return Fail(where, "has no colour set");
            auto colour = EngineColour(s);
            if (!colour) return Fail(where, "expected a colour \"#AARRGGBB\", got " + JsonExcerpt(v));
            value = *colour;
        } else if (type == "file") {
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s.empty()) {
                value = nullptr;
                return true;
            }
            // File values are relative to the map's folder: "../Sounds/Hit.wav" in a map under
            // "Levels" gives "@Sounds/Hit".
            auto rp = ResourcePathOf(_mapDir / s);
            if (!rp) return Fail(where, "the file '" + s + "' lies outside the resource folder");
            value = "@" + *rp;
        } else if (type == "object") {
            if (!v.is_number_integer()) return Fail(where, "expected an object id, got " + JsonExcerpt(v));
            // The id leaves through `ref` because its target may not have been placed yet.
            ref = static_cast<int>(WholeValue(v, "value", 0, INT32_MAX, where));
            value = nullptr;  // 0 is Tiled's "no object"
        } else if (type == "class") {
            value = ConvertClassValue(v);
        } else {
            // string, int, float, bool; enums are stored as their name or number.
            value = v;
        }
        return true;
    }

    // Fills in the queued references once every object is in _placed, so their order in the map
    // does not matter. A reference that cannot be met is reported, and the rest are still tried.
    void ResolveReferences() {
        for (const auto& p : _pending) {
            auto it = _placed.find(p.target);
            if (it == _placed.end()) {
                Fail(p.where, "refers to object " + std::to_string(p.target) + ", which is not in the map");
                continue;
            }
            const Placed& target = it->second;
            if (!p.wantsPoints) {
                // The path below the level root, such as "#Enemies/Guard".
                _out.templateJson[p.slot] = "#" + target.path;
                continue;
            }
            if (!IsLine(target.shape)) {
                Fail(p.where, std::string("needs a polyline or polygon for its points, but object ") +
                                  std::to_string(p.target) + " is a " + ShapeName(target.shape));
                continue;
            }
            // The points were kept in level space and are wanted relative to the object that
            // carries the property: for an unturned, unscaled carrier at (2, 1), the point (5, 1)
            // becomes (3, 0).
            const Affine2 toCarrier = p.carrier.Inverse();
            json points = json::array();
            for (Vec2 w : target.points) points.push_back(ToJson(toCarrier.TransformPoint(w)));
            _out.templateJson[p.slot] = std::move(points);
        }
    }

    fs::path _file;
    // The resource path with ".tmj", which starts each message.
    std::string _display;
    ResourceStore& _store;
    const TiledImportOptions& _options;
    TiledMapImport& _out;
    fs::path _mapDir;
    fs::path _root;  // the resource folder the map lies in

    double _tileWidth = 0, _tileHeight = 0;  // pixels
    double _widthPx = 0, _heightPx = 0;
    double _ppu = 1;  // map pixels per world unit
    bool _hasRootTemplate = false;
    Tilesets _mapTilesets;

    // By path; an empty value marks a file that was tried and failed.
    std::map<std::string, std::optional<json>> _files;
    // A std::map because pointers into its values are handed out, and adding entries must not move
    // them.
    std::map<std::string, TemplateFile> _templates;
    std::map<std::string, std::optional<Vec2>> _naturalSizes;
    std::vector<std::string> _templateNames;  // every template's resource path, read on the first bad class
    // By Tiled's object id, which is what reference properties hold.
    std::map<int, Placed> _placed;
    std::vector<PendingRef> _pending;
};

// LoadTiledMap also takes options, so this function with the four loader parameters is what gets
// registered.
std::shared_ptr<Asset> LoadTmj(const fs::path& file, const std::string& resourcePath, ResourceStore& store,
                               std::string& error) {
    return LoadTiledMap(file, resourcePath, store, error);
}

// The initializer does the work: maps become loadable during static initialization, with no call
// from elsewhere. The bool just gives the lambda a place to run.
const bool registeredTmjLoader = [] {
    ResourceStore::RegisterLoader(".tmj", typeid(Template), &LoadTmj);
    return true;
}();

}  // namespace

// Turns a place in the JSON into a place in the map. If "children[0].children[1]" is known as
// "layer 'Enemies' object 7 'Guard'", then "One.tmj: at children[0].children[1].scale: bad"
// becomes "One.tmj: layer 'Enemies' object 7 'Guard': at scale: bad". A message of another form
// comes back unchanged.
std::string TiledMapImport::Explain(const std::string& message, const std::string& file) const {
    const std::string prefix = file + ": at ";
    if (message.rfind(prefix, 0) != 0) return message;
    // The path ends at a colon followed by a space; the colon in a key such as ":Bullet" has none
    // and does not end it.
    const size_t end = message.find(": ", prefix.size());
    if (end == std::string::npos) return message;
    const std::string path = message.substr(prefix.size(), end - prefix.size());
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& origin : origins) {
        const std::string& p = origin.first;
        // The match must end at a '.' or '[', or "overrides.Glow" would claim the path
        // "overrides.Glower.active".
        bool within = p.empty() || path == p ||
                      (path.size() > p.size() && path.compare(0, p.size(), p) == 0 &&
                       (path[p.size()] == '.' || path[p.size()] == '['));
        // The longest path is the closest element: a property before its object, an object before
        // its layer.
        if (within && (!best || p.size() > best->first.size())) best = &origin;
    }
    if (!best) return message;
    std::string rest = path.substr(best->first.size());
    if (!rest.empty() && rest[0] == '.') rest.erase(0, 1);
    return file + ": " + best->second + (rest.empty() ? "" : ": at " + rest) + message.substr(end);
}

// Faults are returned in the result and nothing is logged or built, so a caller can look at the
// template JSON and the messages itself.
TiledMapImport ImportTiledMap(const fs::path& file, const std::string& resourcePath, ResourceStore& store,
                              const TiledImportOptions& options) {
    TiledMapImport out;
    MapImporter(file, resourcePath, store, options, out).Run();
    return out;
}

std::shared_ptr<Template> LoadTiledMap(const fs::path& file, const std::string& resourcePath,
                                       ResourceStore& store, std::string& error,
                                       const TiledImportOptions& options) {
    // Must be the name given to the LoadContext below, because Explain recognises build errors by
    // this prefix.
    const std::string display = resourcePath + ".tmj";
    TiledMapImport imported = ImportTiledMap(file, resourcePath, store, options);
    for (const auto& w : imported.warnings) Log::Warning(w);
    auto fail = [&](const std::vector<std::string>& errors) -> std::shared_ptr<Template> {
        // Every fault of the map at once; the first one is the summary.
        for (size_t i = 1; i < errors.size(); ++i) Log::Error(errors[i]);
        error = errors.empty() ? display + ": could not be built" : errors.front();
        return nullptr;
    };
    if (!imported.ok()) return fail(imported.errors);

    auto tmpl = std::make_shared<Template>();
    tmpl->SetName(file.stem().string());
    tmpl->SetResourcePath(resourcePath);
    tmpl->fileExtension = ".tmj";
    // Only the JSON and the properties are moved out of `imported`; its origins are still needed
    // to explain build errors.
    tmpl->data = std::move(imported.templateJson);
    tmpl->properties = std::move(imported.properties);
    // Built once off-scene so a fault shows at load, not at the first use.
    LoadContext ctx(display, &store);
    // The built tree is a temporary and is destroyed right away; only success or failure matters
    // here.
    if (!BuildTemplate(*tmpl, ctx)) {
        std::vector<std::string> errors;
        for (const auto& e : ctx.Errors()) errors.push_back(imported.Explain(e, display));
        return fail(errors);
    }
    // Runs only after the trial build has succeeded, as PrepareTemplate expects.
    PrepareTemplate(*tmpl);
    return tmpl;
}

}  // namespace engine
