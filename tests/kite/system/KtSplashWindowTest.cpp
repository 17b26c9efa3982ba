#include "kite/system/KtSplash.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "SplashTestWorld.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

using kite::KtG;
using kite::KtGame;
using kite::KtSplash;

namespace {

class SplashWindowFirstState : public kite::KtState {};

// rgb at opacity f over the background.
uint32_t overSplash(uint32_t rgb, double f, uint32_t background) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double c = ((rgb >> shift) & 0xFF) * f + ((background >> shift) & 0xFF) * (1 - f);
        out |= static_cast<uint32_t>(c + 0.5) << shift;
    }
    return out;
}

class KtSplashWindowTest : public ::testing::Test {
protected:
    splash_test::SplashTestWorld world;
    std::shared_ptr<platform::SteppedClock> clock = std::make_shared<platform::SteppedClock>();

    void SetUp() override { platform::Lib::setClock(clock); }
    void TearDown() override { platform::Lib::setClock(nullptr); }
};

} // namespace

// The splash on the platform's own window, 10 ms a frame: the pieces show in
// the frames their timers run out, then fade, then the game's state follows.
TEST_F(KtSplashWindowTest, TimelineOnTheRealWindow) {
    platform::Application app;
    platform::WindowAttributes a;
    a.width = 320;
    a.height = 180;
    platform::Window& window = app.createWindow(a);
    window.setKeepFrames(true);
    window.stage()->addEventListener("enterFrame", [&](platform::Event&) { clock->advanceMillis(10); });

    // What the game had before the splash; the splash must give it back.
    KtG::signals->preStateCreate->add([](std::shared_ptr<kite::KtState> next) {
        if (std::dynamic_pointer_cast<KtSplash>(next)) KtG::cameras->set_bgColor(0xFF203040);
    });
    auto game = KtGame::create(320, 180, 60, 60, false, false, [] { return kite::make<SplashWindowFirstState>(); });
    platform::Lib::current()->addChild(game);
    auto splash = std::dynamic_pointer_cast<KtSplash>(game->_state);
    ASSERT_TRUE(splash);
    ASSERT_DOUBLE_EQ(game->scaleX(), 1.0);

    // At 320 x 180 the logo's centre is (160, 70); a point inside each piece.
    struct Probe { int x, y; uint32_t color; };
    const Probe pieces[] = {{160, 70, 0x00B922}, {115, 25, 0xFFC132}, {205, 25, 0xF5274E},
                            {115, 115, 0x3641FF}, {205, 115, 0x04CDFB}};
    const int appearAt[] = {5, 19, 34, 50, 64};

    auto pixel = [&](int x, int y) { return window.lastFrame()->getPixel32(x, y); };
    // Whether any pixel of the name's rows has this colour.
    auto nameShows = [&](uint32_t rgb) {
        for (int y = 145; y < 175; ++y)
            for (int x = 0; x < 320; ++x)
                if (testing_support::nearRgb(pixel(x, y), rgb, 8)) return true;
        return false;
    };

    // Whatever lies under the splash (the cameras' canvas); the logo and the
    // name are drawn over it.
    app.step();
    ASSERT_TRUE(window.lastFrame());
    const uint32_t background = pixel(300, 10) & 0xFFFFFF;
    for (const Probe& p : pieces) ASSERT_TRUE(testing_support::nearRgb(pixel(p.x, p.y), background, 3));
    int frame = 1;
    for (int part = 0; part < 5; ++part) {
        while (frame < appearAt[part] - 1) {
            app.step();
            ++frame;
        }
        EXPECT_TRUE(testing_support::nearRgb(pixel(pieces[part].x, pieces[part].y), background, 3)) << "piece " << part << " too early";
        app.step();
        ++frame;
        EXPECT_TRUE(testing_support::nearRgb(pixel(pieces[part].x, pieces[part].y), pieces[part].color, 3)) << "piece " << part;
        EXPECT_TRUE(nameShows(pieces[part].color)) << "name colour " << part;
        for (int later = part + 1; later < 5; ++later)
            EXPECT_TRUE(testing_support::nearRgb(pixel(pieces[later].x, pieces[later].y), background, 3)) << later << " at " << part;
    }
    EXPECT_TRUE(testing_support::nearRgb(pixel(300, 10), background, 3));
    EXPECT_EQ(KtG::cameras->get_bgColor(), 0xFF000000u);

    // 1.5 s into the quadOut fade a quarter of each colour is left.
    for (int i = 0; i < 150; ++i) app.step();
    for (const Probe& p : pieces) EXPECT_TRUE(testing_support::nearRgb(pixel(p.x, p.y), overSplash(p.color, 0.25, background), 6)) << p.x << "," << p.y;

    // The fade ends about 3 s after the last piece; then the next state.
    int more = 0;
    while (game->_requestedState == game->_state && more < 200) {
        app.step();
        ++more;
    }
    EXPECT_NEAR(more, 150, 2);
    EXPECT_EQ(KtG::cameras->get_bgColor(), 0xFF203040u);
    EXPECT_TRUE(KtG::fixedTimestep);
    EXPECT_TRUE(KtG::autoPause);
    app.step();
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashWindowFirstState>(game->_state));
    // Logo and name are gone: the canvas is one colour again.
    for (const Probe& p : pieces) EXPECT_EQ(pixel(p.x, p.y), pixel(300, 10)) << p.x << "," << p.y;
    EXPECT_FALSE(nameShows(pieces[4].color));
    EXPECT_EQ(window.stage()->numChildren(), 1);

    platform::Lib::current()->removeChild(game);
    KtG::game = nullptr;
}
