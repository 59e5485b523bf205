#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// dynamic_cast<T*>(component), learned once for each most-derived type.
// The cast itself walks the class tree comparing type names, and components
// are looked up by type all through every frame and every level load; where
// a T sits inside a given most-derived type never changes, so it is asked
// once per pair and remembered.
template <typename T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    constexpr std::ptrdiff_t NOT_A_T = PTRDIFF_MIN;
    // Per thread: a writer or worker thread that looks components up learns for itself.
    thread_local std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> learned;
    const std::type_info* type = &typeid(*component);
    char* bytes = reinterpret_cast<char*>(component);
    for (const auto& [seen, offset] : learned) {
        if (seen == type) return offset == NOT_A_T ? nullptr : reinterpret_cast<T*>(bytes + offset);
    }
    T* cast = dynamic_cast<T*>(component);
    learned.emplace_back(type, cast ? reinterpret_cast<char*>(cast) - bytes : NOT_A_T);
    return cast;
}

}  // namespace engine
