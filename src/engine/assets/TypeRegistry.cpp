/*
 * Keeps the table of registered types and answers lookups by name, by C++ type and up the chain of
 * bases. Add owns each TypeInfo through the name map, while the type map and the base links hold
 * plain pointers to the same objects. Member lookups and IsA follow those links from the derived
 * type upwards.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

// Made on first use, because registrations run from static initializers of many source files,
// whose order is not fixed.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// Looks up the object's exact class; an unregistered subclass gives null even when its base is
// registered.
const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
    return Find(std::type_index(typeid(object)));
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // Registered names are plain: "IntVariable", not "TamberHelper::Variables::IntVariable".
    if (auto colon = info.name.rfind("::");
        colon != std::string::npos && info.name.find('<') == std::string::npos) {
        info.name = info.name.substr(colon + 2);
    }
    if (_byName.count(info.name)) Log::Error("Type '" + info.name + "' is registered twice");
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    // Links work in both directions: this type finds a base registered earlier, and the loop gives
    // derived types registered earlier their base.
    if (raw->baseType != std::type_index(typeid(void))) raw->_base = Find(raw->baseType);
    for (auto& [name, other] : _byName) {
        if (other->baseType == raw->cppType) other->_base = raw;
    }
    _byType[raw->cppType] = raw;
    _byName[raw->name] = std::move(owned);
    return *raw;
}

void TypeRegistry::AddEnum(std::type_index type, std::vector<std::pair<std::string, int>> names) {
    _enums[type] = std::move(names);
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::EnumNames(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

// The derived class is searched first, so its field hides a base's field of the same name.
// `declaring` is written only on a hit.
const FieldInfo* TypeInfo::FindField(std::string_view field, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const auto& f : t->fields) {
            if (f.name == field) {
                if (declaring) *declaring = t;
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const auto& m : t->methods) {
            if (m.name == method) {
                if (declaring) *declaring = t;
                return &m;
            }
        }
    }
    return nullptr;
}

// A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        if (t == &other) return true;
    }
    return false;
}

std::vector<std::string> TypeRegistry::Names(TypeInfo::Kind kind) const {
    std::vector<std::string> out;
    for (const auto& [name, info] : _byName) {
        if (info->kind == kind) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A field that hides a base's field appears twice.
std::vector<std::string> TypeInfo::AllFieldNames() const {
    std::vector<std::string> out;
    if (const TypeInfo* b = Base()) out = b->AllFieldNames();
    for (const auto& f : fields) out.push_back(f.name);
    return out;
}

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // Copied before the free below; a name that cannot be demangled is used raw.
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}
}  // namespace

std::string TypeNameOf(std::type_index type) {
    if (const TypeInfo* t = TypeRegistry::Get().Find(type)) return t->name;
    std::string full = Demangle(type.name());
    // A template's "::" may sit inside its arguments, where cutting "Ref<game::Bullet>" would
    // leave "Bullet>".
    if (auto colon = full.rfind("::"); colon != std::string::npos && full.find('<') == std::string::npos) {
        return full.substr(colon + 2);
    }
    return full;
}

std::string FullTypeNameOf(std::type_index type) {
    std::string full = Demangle(type.name());
    const std::string anonymous = "(anonymous namespace)::";
    for (size_t at; (at = full.find(anonymous)) != std::string::npos;) full.erase(at, anonymous.size());
    std::string out;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            out += '.';
            // Steps over the second colon.
            ++i;
        } else {
            out += full[i];
        }
    }
    return out;
}

}  // namespace engine
