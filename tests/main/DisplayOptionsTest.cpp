/*
 * Checks the size and safe-area options from both ends: malformed values must stop the program
 * with exit code 2 and a message quoting them, and a good size must show up in the saved picture.
 * Both tests go through the command line, so parsing, drawing and saving are covered together.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "support/RunKestrune.h"
#include "support/TempFolder.h"

using testing_support::CommandRun;
using testing_support::RunKestrune;

namespace {}  // namespace

TEST(DisplayOptionsTest, BadSizesAndInsetsAreRefusedByName) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The first case for each option spells out the full message; later ones check only the
    // rejected value or the start of the text. The sizes fall on both sides of the range 1 to
    // 16384: 0 and -5 below, 99999 above.
    const Case cases[] = {
        {"run --headless --size 1080",
         "kestrune run: --size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '1080'"},
        {"run --headless --size 0x100", "not '0x100'"},
        {"run --headless --size 100x-5", "not '100x-5'"},
        {"run --headless --size 100x200x3", "not '100x200x3'"},
        {"run --headless --size 99999x100", "not '99999x100'"},
        {"run --headless --safe-area 1,2,3",
         "kestrune run: --safe-area needs TOP,RIGHT,BOTTOM,LEFT insets in pixels (whole numbers, 0 or more), "
         "not "
         "'1,2,3'"},
        {"run --headless --safe-area 1,2,3,-4", "not '1,2,3,-4'"},
        {"play --level A/B --headless --safe-area a,b,c,d", "kestrune play: --safe-area needs"},
        {"play --level A/B --headless --size 12by40", "kestrune play: --size needs WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        const auto [code, out] = RunKestrune(c.args);
        EXPECT_EQ(code, 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
}

TEST(DisplayOptionsTest, RunDrawsAtTheGivenSize) {
    testing_support::TempFolder folder;
    const std::string shot = folder.Path() + "/shot.png";
    // The insets of 10 at top and bottom must not shrink the picture, which stays 300 by 500.
    const auto [code, out] =
        RunKestrune("run --headless --frames 1 --size 300x500 --safe-area 10,0,10,0 --screenshot " + shot);
    ASSERT_EQ(code, 0) << out;
    SDL_Surface* image = IMG_Load(shot.c_str());
    // Asserted because the lines below read through the pointer.
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 300);
    EXPECT_EQ(image->h, 500);
    // IMG_Load hands the surface to its caller, who has to free it.
    SDL_FreeSurface(image);
}
