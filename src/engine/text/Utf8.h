#pragma once

#include <string>
#include <string_view>

namespace engine {

// Appends the code points of `text` to `out`. A byte that does not start a
// well-formed sequence (a stray continuation, an overlong form, a surrogate,
// a sequence cut short) becomes U+FFFD and decoding goes on after it.
void DecodeUtf8(std::string_view text, std::u32string& out);

// The UTF-8 form of `codePoints`, appended to `out`.
void EncodeUtf8(std::u32string_view codePoints, std::string& out);

}  // namespace engine
