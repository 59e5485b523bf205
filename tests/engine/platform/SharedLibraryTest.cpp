// Libraries opened on first use: a missing library or symbol is said by name,
// and never leaves a half-bound library that would crash on a later call.
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using Strlen = size_t(const char*);

TEST(SharedLibrary, BindsWhatTheLibraryHasAndNamesWhatIsMissing) {
    engine::SharedLibrary libc("libc.so.6");
    Strlen* strlenFromLibrary = nullptr;
    ASSERT_TRUE(libc.Bind(strlenFromLibrary, "strlen")) << libc.error();
    EXPECT_EQ(strlenFromLibrary("kestrune"), 8u);

    Strlen* missing = nullptr;
    EXPECT_FALSE(libc.Bind(missing, "no_such_function_here"));
    EXPECT_FALSE(libc.ok()) << "half a library is none";
    EXPECT_NE(libc.error().find("no_such_function_here"), std::string::npos) << libc.error();
    EXPECT_FALSE(libc.Bind(strlenFromLibrary, "strlen")) << "nothing binds after a symbol was missing";

    engine::SharedLibrary absent("libkestrune-absent.so.9");
    EXPECT_FALSE(absent.ok());
    EXPECT_FALSE(absent.Bind(strlenFromLibrary, "strlen"));
    EXPECT_NE(absent.error().find("libkestrune-absent.so.9 cannot be loaded"), std::string::npos)
        << absent.error();
}

}  // namespace
