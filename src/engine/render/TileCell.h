#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"

namespace engine {

// Whole-number grid coordinates (a cell, or a grid's size in cells). In JSON: [x, y].
struct TileCell {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const TileCell&) const = default;
    constexpr auto operator<=>(const TileCell&) const = default;
};

template <>
struct FieldCodec<TileCell> {
    static bool Read(TileCell& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer()) {
            return FieldCodec<int>::Read(out.x, j[0], ctx) && FieldCodec<int>::Read(out.y, j[1], ctx);
        }
        return ctx.Error("expected whole numbers [x, y], got " + JsonExcerpt(j));
    }
};

}  // namespace engine
