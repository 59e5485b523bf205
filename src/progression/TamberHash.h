#pragma once

#include <string>
#include <string_view>

namespace Kestrune {

class TamberHash {
public:
    // MD5 of the UTF-8 text as 32 lower-case hexadecimal digits.
    static std::string GetHash(std::string_view str);
};

}  // namespace Kestrune
