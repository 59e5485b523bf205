#include "engine/assets/JsonText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

using json = nlohmann::json;

struct TooDeep {};

constexpr int EXCERPT_DEPTH = 4;

// Appends `value` to `out` until `out` reaches `limit`; false once cut.
bool AppendExcerpt(const json& value, std::string& out, size_t limit, int depth) {
    if (out.size() >= limit) return false;
    if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        if (value.empty()) {
            out += array ? "[]" : "{}";
            return true;
        }
        if (depth >= EXCERPT_DEPTH) {
            out += array ? "[...]" : "{...}";
            return true;
        }
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            if (out.size() >= limit) return false;
            if (!array) out += json(it.key()).dump() + ": ";
            if (!AppendExcerpt(it.value(), out, limit, depth + 1)) return false;
        }
        out += array ? ']' : '}';
        return true;
    }
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        // JSON has no spelling for these; dump() would print null.
        const double d = value.get<double>();
        out += std::isnan(d) ? "nan" : d > 0 ? "inf" : "-inf";
        return true;
    }
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, json& out, std::string& error) {
    // The parser itself keeps its own stack, but the callback sees each depth:
    // refusing deep input here protects everything that walks the value later.
    auto depthGuard = [](int depth, json::parse_event_t, json&) {
        if (depth > MAX_JSON_DEPTH) throw TooDeep{};
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), depthGuard);
        return true;
    } catch (const TooDeep&) {
        error = "malformed JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    } catch (const json::exception& e) {
        // Syntax faults, and numbers beyond double range (an out_of_range, not a parse_error).
        error = std::string("malformed JSON: ") + e.what();
    }
    out = json();
    return false;
}

bool ParseJsonFile(const std::filesystem::path& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return ParseJson(text, out, error);
}

std::string JsonExcerpt(const json& value, size_t maxChars) {
    std::string out;
    if (!AppendExcerpt(value, out, maxChars, 0) || out.size() > maxChars) {
        out.resize(std::min(out.size(), maxChars));
        out += "...";
    }
    return out;
}

}  // namespace engine
