#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper nesting than any file of ours uses; it keeps every walk over a loaded
// value (copies, messages, importers) well inside the stack.
constexpr int MAX_JSON_DEPTH = 100;

// Parses JSON text. On a fault (bad syntax, a number beyond double range,
// nesting deeper than MAX_JSON_DEPTH) returns false with `error` saying why.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
// The same for a whole file; `error` says "cannot be read" when it cannot be opened.
bool ParseJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

// A value as JSON text for a message, cut to about `maxChars` and never
// walking deeper than a few levels.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 80);

}  // namespace engine
