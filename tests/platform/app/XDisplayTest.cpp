#include "support/XDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using testing_support::XDisplay;

// The virtual display itself, so that a skipped or failing window-system test
// points at the display and not at the game.
TEST(XDisplayTest, SdlOpensAWindowOfTheAskedSizeOnTheX11Driver) {
    XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    x.use();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_Window* w = SDL_CreateWindow("x", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 200, 0);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
