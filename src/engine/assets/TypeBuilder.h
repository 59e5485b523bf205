/*
 * Records, at program start, how to create types and how to read, copy and call their members by
 * name, so that JSON can drive them. A macro defines a static bool whose initializer calls
 * RegisterType; that adds a TypeInfo to the registry and then runs the braces after the macro,
 * where a TypeBuilder appends to that same stored entry. Member types are known here at compile
 * time and hidden behind std::function, so later code needs just a name and a pointer. Traits in
 * `detail` decide which of a field's optional functions are set.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

// Read whole from JSON alone, so converting once and copying gives what a
// fresh read would. (Layer masks are left out: layer names may be renamed.)
template <typename T>
struct IsPlainValue
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Vec2> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>> {};
// Lists and optionals count as plain when their element does, to any depth:
// std::vector<std::optional<int>> is plain, std::vector<Ref<T>> is not.
template <typename T>
struct IsPlainValue<std::vector<T>> : IsPlainValue<T> {};
template <typename T>
struct IsPlainValue<std::optional<T>> : IsPlainValue<T> {};

template <typename T>
struct IsAssetPointer : std::false_type {};
template <typename A>
struct IsAssetPointer<std::shared_ptr<A>> : std::is_base_of<Asset, A> {};
}  // namespace detail

// Declares a type's authored fields and wired methods:
//
//   KESTRUNE_REGISTER_TYPE(Bullet, engine::Behaviour) {
//       type.Field("speed", &Bullet::speed)
//           .Method("FireBullet", &Bullet::FireBullet);
//   }
template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // `member` may be inherited from a base of C. The functions stored here cast `owner` straight
    // to C*, so it must have been a C* before it became void*, as TypeInfo::fromObject returns it;
    // another class's pointer would address the wrong bytes.
    template <typename M, typename Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.cppType = typeid(M);
        f.read = [member](void* owner, const nlohmann::json& value, LoadContext& ctx) {
            return FieldCodec<M>::Read(static_cast<C*>(owner)->*member, value, ctx);
        };
        f.objectReference = detail::IsRef<M>::value;
        if constexpr (detail::IsPlainValue<M>::value) {
            // Reads into a fresh M, so nothing of an owner's current value enters the result. Null
            // means the JSON was refused.
            f.convert = [](const nlohmann::json& value, LoadContext& ctx) -> std::shared_ptr<const void> {
                auto converted = std::make_shared<M>();
                if (!FieldCodec<M>::Read(*converted, value, ctx)) return nullptr;
                return converted;
            };
            // `value` must come from this field's own `convert`, because the cast back to M is
            // unchecked.
            f.assign = [member](void* owner, const void* value) {
                static_cast<C*>(owner)->*member = *static_cast<const M*>(value);
            };
        }
        if constexpr (detail::IsAssetPointer<M>::value) {
            using A = typename M::element_type;
            f.assetType = typeid(A);
            // An asset of another type casts to null, and that null replaces what the field held.
            f.assignAsset = [member](void* owner, const std::shared_ptr<Asset>& asset) {
                static_cast<C*>(owner)->*member = std::dynamic_pointer_cast<A>(asset);
            };
        }
        if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string>) {
            f.write = [member](const void* owner) {
                const M& v = static_cast<const C*>(owner)->*member;
                if constexpr (std::is_enum_v<M>) {
                    return nlohmann::json(static_cast<int64_t>(v));
                } else {
                    return nlohmann::json(v);
                }
            };
        } else if constexpr (std::is_same_v<M, Color>) {
            f.write = [member](const void* owner) {
                const Color& c = static_cast<const C*>(owner)->*member;
                // Room for '#', eight hex digits and the closing zero.
                char text[10];
                // Clamps first so that each channel fits two digits, then rounds to nearest: 0.5
                // gives 128, written "80".
                auto byte = [](float x) {
                    return static_cast<unsigned>(std::clamp(x, 0.0f, 1.0f) * 255 + 0.5f);
                };
                std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                              byte(c.a));
                return nlohmann::json(text);
            };
        }
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // Bounds the number the field declared last takes: `.Field("poolSize", &P::poolSize).Range(0, 4096)`.
    TypeBuilder& Range(double minimum, double maximum) {
        // Needs a Field call before it, since back() on an empty list is undefined.
        _info.fields.back().minimum = minimum;
        _info.fields.back().maximum = maximum;
        return *this;
    }

    template <typename R, typename Owner>
    TypeBuilder& Method(std::string name, R (Owner::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 0;
        // Gives an empty function when the target is not a C. Otherwise each call first asks
        // `alive`, so the raw `self` is not used after the target is gone. The method's return
        // value is dropped.
        m.bind = [fn](Object* target, const nlohmann::json*, LoadContext&) -> std::function<void()> {
            C* self = dynamic_cast<C*>(target);
            if (!self) return nullptr;
            Ref<Object> alive(target);
            return [alive, self, fn] {
                if (alive) (self->*fn)();
            };
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    template <typename R, typename Owner, typename A>
    TypeBuilder& Method(std::string name, R (Owner::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 1;
        m.argType = typeid(Arg);
        // The argument is read once, at binding; a missing or unreadable one gives an empty
        // function. Copies of the returned function share the one stored value.
        m.bind = [fn](Object* target, const nlohmann::json* arg, LoadContext& ctx) -> std::function<void()> {
            C* self = dynamic_cast<C*>(target);
            if (!self || !arg) return nullptr;
            // An object argument is held as a Ref, so a call never passes a dangling pointer.
            using Stored = std::conditional_t<std::is_pointer_v<Arg>, Ref<std::remove_pointer_t<Arg>>, Arg>;
            auto value = std::make_shared<Stored>();
            if (!FieldCodec<Stored>::Read(*value, *arg, ctx)) return nullptr;
            Ref<Object> alive(target);
            return [alive, self, fn, value] {
                if (!alive) return;
                if constexpr (std::is_pointer_v<Arg>) {
                    (self->*fn)(value->Get());
                } else {
                    (self->*fn)(*value);
                }
            };
        };
        // The payload must hold exactly Arg, since any_cast does not convert: an int payload does
        // not reach a method taking float. False means nothing was called.
        m.invokeDynamic = [fn](Object* target, const std::any& payload) {
            C* self = dynamic_cast<C*>(target);
            const Arg* value = std::any_cast<Arg>(&payload);
            if (!self || !value) return false;
            (self->*fn)(*value);
            return true;
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo& _info;
};

namespace detail {

template <typename T, typename Base>
bool RegisterType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.cppType = typeid(T);
    if constexpr (!std::is_void_v<Base>) info.baseType = typeid(Base);
    // The more specific bases are tested first, so a component or asset that is also an Object
    // does not end up as Other.
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeInfo::Kind::Component;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = TypeInfo::Kind::Asset;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        info.kind = TypeInfo::Kind::Other;
    } else {
        info.kind = TypeInfo::Kind::Value;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        // Abstract types and those without a default constructor keep a null `create`.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Object>(new T()); };
        }
    }
    // The entry lives on the heap, so this reference stays good while the registry grows and the
    // builder can go on filling it.
    TypeInfo& added = TypeRegistry::Get().Add(std::move(info));
    TypeBuilder<T> builder(added);
    if (reflect) reflect(builder);
    return true;
}

}  // namespace detail
}  // namespace engine

#define KESTRUNE_CONCAT_INNER(a, b) a##b
#define KESTRUNE_CONCAT(a, b) KESTRUNE_CONCAT_INNER(a, b)

// Registers TYPE under NAME with BASE (void for none), then runs the braces
// that follow with `type`, a TypeBuilder<TYPE>, to declare fields and methods.
#define KESTRUNE_REGISTER_TYPE_AS(TYPE, BASE, NAME)                                                     \
    static void KESTRUNE_CONCAT(kestruneReflect_, __LINE__)(::engine::TypeBuilder<TYPE> & type);        \
    [[maybe_unused]] static const bool KESTRUNE_CONCAT(kestruneRegistered_, __LINE__) =                 \
        ::engine::detail::RegisterType<TYPE, BASE>(NAME, &KESTRUNE_CONCAT(kestruneReflect_, __LINE__)); \
    static void KESTRUNE_CONCAT(kestruneReflect_,                                                       \
                                __LINE__)([[maybe_unused]] ::engine::TypeBuilder<TYPE> & type)

// #TYPE keeps any namespace as written; TypeRegistry::Add removes it, so game::Bullet is
// registered as "Bullet".
#define KESTRUNE_REGISTER_TYPE(TYPE, BASE) KESTRUNE_REGISTER_TYPE_AS(TYPE, BASE, #TYPE)
