#include "kite/system/ui/KtSoundTray.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"

#include "../SplashTestWorld.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using kite::KtG;

namespace {

int trayChannel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// rgb at opacity f over the background.
uint32_t overTray(uint32_t rgb, double f, uint32_t background) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double c = trayChannel(rgb, shift) * f + trayChannel(background, shift) * (1 - f);
        out |= static_cast<uint32_t>(c + 0.5) << shift;
    }
    return out;
}

void saveTrayPng(const platform::BitmapData& frame, const std::string& file) {
    auto bytes = frame.encode(frame.rect());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// The tray on the platform's own window, drawn by the display list over the
// game's cameras: half-black panel, five lit bars and five at half alpha at
// volume 0.5, the word under them, all at twice its size at the top centre.
TEST(KtSoundTrayWindowTest, ShowsOverTheGameAtTheTopCentre) {
    splash_test::SplashTestWorld world;
    auto clock = std::make_shared<platform::SteppedClock>();
    platform::Lib::setClock(clock);
    {
        platform::Application app;
        platform::WindowAttributes a;
        a.width = 640;
        a.height = 360;
        platform::Window& window = app.createWindow(a);
        window.setKeepFrames(true);
        window.stage()->addEventListener("enterFrame", [&](platform::Event&) { clock->advanceMillis(17); });
        auto game = kite::KtGame::create(640, 360, 60, 60, true, false);
        platform::Lib::current()->addChild(game);
        const uint32_t background = 0x3060A0;
        KtG::cameras->set_bgColor(0xFF000000 | background);
        KtG::sound->set_volume(0.5);
        game->soundTray->show(true);
        app.step();
        auto frame = window.lastFrame();
        ASSERT_TRUE(frame);
        saveTrayPng(*frame, "sound-tray.png");
        {
            // The tray four times larger, to look at its pixels.
            platform::BitmapData zoom(180 * 4, 100 * 4, false, 0xFF000000);
            platform::Matrix m;
            m.translate(-230, 0);
            m.scale(4, 4);
            zoom.draw(*frame, &m);
            saveTrayPng(zoom, "sound-tray-zoom.png");
        }
        auto pixel = [&](int x, int y) { return frame->getPixel32(x, y); };

        // Left edge at (640 - 160) / 2 = 240; 160 x 60 of panel, the label below.
        const int left = 240;
        EXPECT_TRUE(testing_support::nearRgb(pixel(100, 30), background, 2));                         // the game around it
        EXPECT_TRUE(testing_support::nearRgb(pixel(left - 2, 30), background, 2));
        EXPECT_TRUE(testing_support::nearRgb(pixel(left + 4, 4), overTray(0, 127 / 255.0, background), 3));  // the panel
        EXPECT_TRUE(testing_support::nearRgb(pixel(left + 157, 57), overTray(0, 127 / 255.0, background), 3));
        EXPECT_TRUE(testing_support::nearRgb(pixel(left + 162, 30), background, 2));
        const uint32_t panel = overTray(0, 127 / 255.0, background);
        for (int i = 0; i < 10; ++i) {
            // The bottom row of bar i: y 14 in the tray, pixels 28 and 29; the
            // panel below it.
            int x = left + 2 * (10 + 6 * i) + 3;
            uint32_t expected = i < 5 ? 0xFFFFFF : overTray(0xFFFFFF, 0.5, panel);
            EXPECT_TRUE(testing_support::nearRgb(pixel(x, 29), expected, 4)) << "bar " << i << std::hex << " " << pixel(x, 29);
            EXPECT_TRUE(testing_support::nearRgb(pixel(x, 30), panel, 4)) << "below bar " << i;
            // Its top: bar i is i + 1 high.
            EXPECT_TRUE(testing_support::nearRgb(pixel(x, 2 * (14 - i) + 1), expected, 4)) << "bar top " << i;
            EXPECT_TRUE(testing_support::nearRgb(pixel(x, 2 * (14 - i) - 1), panel, 4)) << "above bar " << i;
            // Between two bars: the panel.
            EXPECT_TRUE(testing_support::nearRgb(pixel(left + 2 * (10 + 6 * i) + 10, 29), panel, 4)) << "gap " << i;
        }
        // "VOLUME": white text below the bars.
        int white = 0;
        for (int y = 32; y < 92; ++y)
            for (int x = left; x < left + 160; ++x) white += testing_support::nearRgb(pixel(x, y), 0xFFFFFF, 40) ? 1 : 0;
        EXPECT_GT(white, 40);

        // Two seconds later it has slid halfway out; three and it is gone.
        for (int i = 0; i < 118; ++i) app.step();
        frame = window.lastFrame();
        EXPECT_LT(game->soundTray->y(), -40);
        EXPECT_TRUE(game->soundTray->visible());
        for (int i = 0; i < 60; ++i) app.step();
        EXPECT_FALSE(game->soundTray->visible());
        frame = window.lastFrame();
        for (int x = left; x < left + 160; x += 7)
            for (int y = 0; y < 92; y += 5) ASSERT_TRUE(testing_support::nearRgb(frame->getPixel32(x, y), background, 2)) << x << "," << y;

        platform::Lib::current()->removeChild(game.get());
        KtG::game = nullptr;
    }
    platform::Lib::setClock(nullptr);
}
