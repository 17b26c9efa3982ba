#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using testing_support::XClient;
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

// A window a program maps the moment the display with its window manager is
// there (as a second copy of the game does its message box) is shown: the
// window manager handles its map request, not only names itself. A few
// displays, since a window manager still starting loses such a request only
// at some moments of its start.
TEST(XDisplayTest, AWindowMappedAsSoonAsTheWindowManagerRunsIsShown) {
    const int rounds = testing_support::rounds(6, 3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("display " + std::to_string(round + 1) + " of " + std::to_string(rounds));
        XDisplay x(XDisplay::WithWindowManager);
        if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
        XClient program(x.name());
        ASSERT_TRUE(program.connected());
        const unsigned long w = program.showWindow("Mapped at once", 300, 200);
        ASSERT_NE(w, 0u);
        XClient other(x.name());
        ASSERT_TRUE(other.connected());
        const unsigned long shown = other.waitForWindow("Mapped at once", testing_support::kGenerousMs);
        EXPECT_EQ(shown, w) << other.describeWindows();
        if (shown != w) break;
    }
}
