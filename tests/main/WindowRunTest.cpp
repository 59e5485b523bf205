#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/RunKestrune.h"

namespace {

// Sets or clears an environment variable for one test, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(WindowRun, WithoutADisplayIsRefusedUnlessAnInvisibleDriverWasChosen) {
    // The video and sound drivers SDL loads and unloads keep allocations that a
    // sanitizer build's leak check would report at the program's exit.
    ScopedEnv leaks("ASAN_OPTIONS", "detect_leaks=0");
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    {
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        const auto run = testing_support::RunKestrune("run --scene Scenes/Demo --frames 3");
        EXPECT_NE(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("add --headless"), std::string::npos) << run.output;
    }
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const auto run = testing_support::RunKestrune("run --scene Scenes/Demo --frames 3");
    EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
