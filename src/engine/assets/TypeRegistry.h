#pragma once

#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

class Asset;
class LoadContext;
class TypeInfo;

// An authored field: how to read it from template or asset JSON.
struct FieldInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    // `owner` points at the class that declared the field.
    std::function<bool(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    // Numbers outside [minimum, maximum] are refused at load (counts, sizes, iterations).
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();
    // Refers to an object or component of the scene (a Ref).
    bool objectReference = false;
    // Plain values (numbers, flags, text, vectors, colours, and lists or
    // optionals of them) need nothing from the scene or the store: a prepared
    // template converts them once and copies them into every instance. Null
    // for every other field, which is read from its JSON each time.
    std::function<std::shared_ptr<const void>(const nlohmann::json& value, LoadContext& ctx)> convert;
    std::function<void(void* owner, const void* value)> assign;
    // One asset ("@Path/To/Asset"): the type it asks the store for, and how
    // an asset the store answered is set, so a prepared template can keep
    // the answer while the store stands by it. Null for every other field.
    std::type_index assetType = typeid(void);
    std::function<void(void* owner, const std::shared_ptr<Asset>& asset)> assignAsset;
    // The value as JSON for plain values (numbers, flags, text, enums as numbers,
    // colours as "#rrggbbaa"); null elsewhere. For tools that show defaults.
    std::function<nlohmann::json(const void* owner)> write;
};

// A method that editor wiring (persistent calls) may call: none or one argument.
struct MethodInfo {
    std::string name;
    int arity = 0;
    std::type_index argType = typeid(void);
    // Binds a call with its argument taken from the JSON (arity 0, or 1 with "arg").
    std::function<std::function<void()>(Object* target, const nlohmann::json* arg, LoadContext& ctx)> bind;
    // Calls it with the argument the caller passes at invoke time (arity 1).
    std::function<bool(Object* target, const std::any& payload)> invokeDynamic;
};

// A registered type: components, assets, and plain value structs used as fields.
class TypeInfo {
public:
    enum class Kind { Component, Asset, Value, Other };

    std::string name;
    Kind kind = Kind::Other;
    std::type_index cppType = typeid(void);
    std::type_index baseType = typeid(void);          // typeid(void): no registered base
    std::function<std::unique_ptr<Object>()> create;  // null for abstract types and values
    void* (*fromObject)(Object*) = nullptr;           // Object* to this class's pointer
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* Base() const { return _base; }
    // Declared here or by a base; `declaring` receives the class that declared it.
    const FieldInfo* FindField(std::string_view field, const TypeInfo** declaring = nullptr) const;
    const MethodInfo* FindMethod(std::string_view method, const TypeInfo** declaring = nullptr) const;
    bool IsA(const TypeInfo& other) const;
    // Every field name, bases first (for error hints).
    std::vector<std::string> AllFieldNames() const;

private:
    friend class TypeRegistry;
    // Filled in as types register, whichever of a pair comes first, so walking
    // up a hierarchy (every field lookup does) costs no lookups.
    const TypeInfo* _base = nullptr;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    // The most derived registered type of a live object.
    const TypeInfo* TypeOf(const Object& object) const;

    TypeInfo& Add(TypeInfo info);
    // Every registered name of that kind, sorted (for hints and generated docs).
    std::vector<std::string> Names(TypeInfo::Kind kind) const;

    // Enum names accepted in JSON in place of the numbers.
    void AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names);
    const std::vector<std::pair<std::string, int>>* EnumNames(std::type_index type) const;

private:
    // Lets Find(string_view) look up without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>, NameHash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> _enums;
};

// The registered name of T, or its C++ name without namespaces when unregistered.
std::string TypeNameOf(std::type_index type);
template <typename T>
std::string TypeNameOf() {
    return TypeNameOf(std::type_index(typeid(T)));
}
// The C++ name with its namespaces joined by dots ("Kestrune.Localization").
std::string FullTypeNameOf(std::type_index type);

}  // namespace engine
