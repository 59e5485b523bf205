#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ResourceStore;

// What the Tiled map editor needs to offer a game's templates from lists.
//
// A placeable template becomes a class named by its resource path (the class
// a map object carries, "Zombies/Zombie"). Its members are the properties a
// map may set on an instance, "Component.field", for every field of the
// components on the template's root that Tiled can show: numbers, flags,
// text, enums (enums of their own, stored by name), colours, object
// references (a polyline for a list of points) and editor-wired calls (the
// class "Call"). Defaults are the template's values, else the component's
// own. Object references the template wires inside itself are left out: a
// map has no business changing them.
struct TiledMember {
    std::string name;          // "ZombieController.health"
    std::string type;          // int, float, bool, string, color, object, class
    std::string propertyType;  // the enum or class, for enums and calls
    nlohmann::json value;
    std::vector<std::string> enumValues;  // an enum's names, in the order of their numbers
};

struct TiledClass {
    std::string name;  // the template's resource path
    std::vector<TiledMember> members;
};

// The class of the template at `path`; false with `error` when it does not load.
bool TemplateClass(const std::string& path, ResourceStore& store, TiledClass& out, std::string& error);

// The "propertyTypes" of a project file: the enums the classes use, the class
// "Call", then the classes, with ids in that order.
nlohmann::json TiledPropertyTypes(const std::vector<TiledClass>& classes);

// The same classes as an object-types file, the form Tiled 1.8 offers in its
// object type list (it reads classes as property types only).
nlohmann::json TiledObjectTypes(const std::vector<TiledClass>& classes);

// One picture of a template, for the image-collection tileset the object
// templates draw with.
struct TiledPicture {
    std::string image;  // relative to the tileset's file
    int width = 0;      // pixels
    int height = 0;
};

// The tileset of pictures: centred on the object's position, and marked
// "objectImages" so the importer keeps a picture-sized object at its
// template's own scale.
nlohmann::json TiledPictureTileset(const std::vector<TiledPicture>& pictures);

// An object template (.tj) placing `cls` as tile `index` of the picture tileset
// at `tilesetSource` (relative to the .tj).
nlohmann::json TiledObjectTemplate(const std::string& cls, size_t index, const TiledPicture& picture,
                                   const std::string& tilesetSource);

}  // namespace engine
