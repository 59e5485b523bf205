#pragma once

#include <string>

namespace engine {

// The running application's version text: the build's version unless a test
// pretends to be another release.
class AppVersion {
public:
    static const std::string& Text();
    static void Override(std::string text);
    static void Reset();
};

}  // namespace engine
