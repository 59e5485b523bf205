#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Asset;
struct FieldInfo;

// How one C++ field type is read from JSON. Each Read reports a fault through
// ctx.Error (which names the file and JSON path) and returns false.
namespace detail {
const char* JsonTypeName(const nlohmann::json& j);
bool ReadValueStruct(std::type_index type, void* value, const nlohmann::json& j, LoadContext& ctx);
std::shared_ptr<Asset> ReadAssetPath(const nlohmann::json& j, std::type_index wanted, LoadContext& ctx,
                                     bool& ok);
bool ReadEnum(std::type_index type, int& out, const nlohmann::json& j, LoadContext& ctx);
// Reads one authored field, its declared range checked first.
bool ReadField(const FieldInfo& field, void* owner, const nlohmann::json& j, LoadContext& ctx);
// Splits "#Child/Grandchild:Type"; false (with an error) when malformed.
bool ParseObjectPath(const nlohmann::json& j, LoadContext& ctx, std::string& path, std::string& typeName);
// The object at `path` below `root`, and, when `typeName` is given, its component of that type.
GameObject* ResolveObjectPath(GameObject* root, const std::string& path, LoadContext& ctx);
Component* FindComponentByTypeName(GameObject* object, const std::string& typeName, LoadContext& ctx);

// The largest size a number field takes unless its type declares a range:
// world units, pixels, degrees and seconds all sit far inside it, and so does
// everything the physics and the renderer can take without overflowing.
constexpr double NUMBER_FIELD_LIMIT = 1e6;
// A finite number within +-NUMBER_FIELD_LIMIT that a float holds (no
// underflow to zero); errors name the value.
bool ReadFiniteNumber(const nlohmann::json& j, double& out, LoadContext& ctx);
// A whole number (a JSON integer, or a float with no fraction) from `low` to `high`.
bool ReadWhole(const nlohmann::json& j, int64_t low, uint64_t high, LoadContext& ctx);
}  // namespace detail

class TypeInfo;
// Sets the fields of `object` (of registered type `type`) from the keys of
// `j`, except the `reserved` ones. Unknown keys are errors.
bool ApplyFields(Object& object, const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx,
                 std::initializer_list<std::string_view> reserved);

// Any other type: a plain struct registered as a value type, read as a JSON
// object of its fields.
template <typename T, typename Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                  "fields of objects are references: use Ref<T> or std::shared_ptr<Asset>");
    static bool Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        return detail::ReadValueStruct(typeid(T), &out, j, ctx);
    }
};

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean()) {
            out = j.get<bool>();
            return true;
        }
        if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
            out = j.get<int64_t>() == 1;
            return true;
        }
        return ctx.Error(std::string("expected true or false, got ") + detail::JsonTypeName(j));
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        using Limits = std::numeric_limits<T>;
        int64_t low = static_cast<int64_t>(Limits::min());
        uint64_t high = static_cast<uint64_t>(Limits::max());
        if (!detail::ReadWhole(j, low, high, ctx)) return false;
        // In range now, so every conversion below is exact.
        if (j.is_number_unsigned()) {
            out = static_cast<T>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            out = static_cast<T>(j.get<int64_t>());
        } else {
            out = static_cast<T>(j.get<double>());
        }
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        double d = 0;
        if (!detail::ReadFiniteNumber(j, d, ctx)) return false;
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) {
            out = j.get<std::string>();
            return true;
        }
        return ctx.Error(std::string("expected a string, got ") + detail::JsonTypeName(j));
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(Vec2& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Rect> {
    static bool Read(Rect& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<LayerMask> {
    static bool Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx);
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const nlohmann::json& j, LoadContext& ctx) {
        int v = 0;
        if (!detail::ReadEnum(typeid(E), v, j, ctx)) return false;
        out = static_cast<E>(v);
        return true;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error(std::string("expected a list, got ") + detail::JsonTypeName(j));
        std::vector<T> items(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            ok = FieldCodec<T>::Read(items[i], j[i], ctx) && ok;
        }
        if (!ok) return false;
        // Elements may be refs resolved later: they point into `out`, so move
        // the storage in once and never reallocate it afterwards.
        out = std::move(items);
        return true;
    }
};

template <typename T>
struct FieldCodec<std::optional<T>> {
    static bool Read(std::optional<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!FieldCodec<T>::Read(value, j, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

// "@Path/To/Asset" or null.
template <typename A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool Read(std::shared_ptr<A>& out, const nlohmann::json& j, LoadContext& ctx) {
        bool ok = true;
        std::shared_ptr<Asset> asset = detail::ReadAssetPath(j, typeid(A), ctx, ok);
        if (!ok) return false;
        out = std::dynamic_pointer_cast<A>(asset);
        return true;
    }
};

// "#Child/Grandchild" or "#Child:Type" inside the same template, "#" for its root, or null.
template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        std::string path, typeName;
        if (!detail::ParseObjectPath(j, ctx, path, typeName)) return false;
        auto root = ctx.rootCell();
        Ref<T>* slot = &out;
        ctx.Defer([slot, root, path, typeName](LoadContext& c) {
            GameObject* object = detail::ResolveObjectPath(*root, path, c);
            if (!object) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                if (typeName.empty()) {
                    *slot = Ref<T>(object);
                    return;
                }
            }
            Component* component = nullptr;
            if (!typeName.empty()) {
                component = detail::FindComponentByTypeName(object, typeName, c);
                if (!component) return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<T>(component->gameObject());
            } else {
                T* found = component ? dynamic_cast<T*>(component) : object->GetComponent<T>();
                if (!found) {
                    c.Error("'" + path + "' has no component of the type this field needs");
                    return;
                }
                *slot = Ref<T>(found);
            }
        });
        return true;
    }
};

}  // namespace engine
