#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One bit per physics layer (32 layers).
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr operator uint32_t() const { return value; }

    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Layer(int layer) { return LayerMask(1u << layer); }

    // Layer names as the project settings give them; "" where unnamed.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // A mask from layer names; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
