#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/tiled/TileLayerJson.h"

namespace engine {

class ResourceStore;
class Template;

// Levels drawn in the Tiled map editor (.tmj, its JSON form) become templates.
//
// World units: one unit is "pixelsPerUnit" map pixels (a map property; by
// default the map's tile width). The map's centre is the origin, y points up,
// and rotations turn counter-clockwise (Tiled's clockwise degrees, negated).
//
// The root object is named after the file and instantiates the template that
// the map's class (or its property "template") names. Map properties
// "Component.field" set fields of the root's components; "pixelsPerUnit",
// "template" and "solution" are the importer's own and are kept, with every
// other map property, in Template::properties.
//
// Every layer becomes a child object named after it (group layers nest; a
// hidden layer starts inactive; layer offsets move it). A tile layer carries a
// tilemap and its collider (TileLayerJson.h). An object of an object layer
// instantiates the template its class names, centred and rotated as drawn and,
// when it has a size, scaled by drawn size / the template's "size" (default
// [1, 1]); a tile object's flips mirror the scale. Points, polylines and
// polygons without a class are markers: empty objects, a polyline's or
// polygon's with children "Node0".."NodeN" on its points. Object templates
// (.tj, Tiled's JSON form of them) give an object defaults that its own values
// override: class, properties, and the picture a tile object is drawn with.
//
// Object names are the Tiled name, else the class's last segment (a marker's
// kind), with "_<id>" appended when several share one in a layer.
//
// Properties "Component.field" (or "Child/Path:Component.field") on an object
// set that field on its instance; "layer" and "tag" set the object's own. A
// layer accepts "layer", "tag" and fields of its tilemap components. Values:
// colours "#AARRGGBB" become engine colours, files become "@Resource/Path",
// class values become objects (colour strings inside them converted too),
// enums pass through as stored. An object reference becomes "#Layer/Name", or,
// when the field is a list of Vec2 and the object a polyline or polygon, that
// line's points in the space of the object carrying the property (so its
// transform puts them back on the line as drawn).
//
// Not read: infinite maps, orientations other than orthogonal, compressed
// tile data and XML tilesets are refused; image layers are skipped with a warning.

struct TiledImportOptions {
    TileLayerTypes tileLayerTypes;
};

// A map turned into template JSON, before the template builder sees it.
struct TiledMapImport {
    nlohmann::json templateJson;                           // see Template.h
    nlohmann::json properties = nlohmann::json::object();  // the map's custom properties as stored
    std::vector<std::string> errors;                       // "<path>.tmj: <where>: <what>"
    std::vector<std::string> warnings;
    // JSON paths of the template (as load errors print them) and the map
    // element each came from, longest first wins.
    std::vector<std::pair<std::string, std::string>> origins;

    bool ok() const { return errors.empty(); }
    // A template builder message with its JSON path told as the map element
    // ("layer 'Objects' object 14 'Zombie': property 'Zombie.helth': ...").
    std::string Explain(const std::string& message, const std::string& file) const;
};

TiledMapImport ImportTiledMap(const std::filesystem::path& file, const std::string& resourcePath,
                              ResourceStore& store, const TiledImportOptions& options = {});

// Imports and builds the map once off-scene, as the ".tmj" loader does. Null,
// with the first fault in `error` and the others logged, when anything is wrong.
std::shared_ptr<Template> LoadTiledMap(const std::filesystem::path& file, const std::string& resourcePath,
                                       ResourceStore& store, std::string& error,
                                       const TiledImportOptions& options = {});

}  // namespace engine
