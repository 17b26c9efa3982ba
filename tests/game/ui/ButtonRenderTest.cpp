#include "game/ui/Button.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::OffscreenGame;
using ui::Button;
using ui::ButtonType;

namespace {

constexpr uint32_t kBackground = 0xFF707880u;

struct Rgb {
    int r, g, b;
};
Rgb buttonRgb(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

// Glyph pixels of a black caption within a rectangle: dark in every channel
// (the caption is drawn at 0.8 alpha while the button is normal).
int darkPixels(const platform::BitmapData& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = buttonRgb(f.getPixel32(x, y));
            if (c.r < 70 && c.g < 70 && c.b < 70) ++n;
        }
    return n;
}

} // namespace

// A green large button, a red small one and a green mini one, as the
// screens lay them out: the faces are tinted by multiplying (green: only
// the green channel left; red: only the red), the black captions are not.
TEST(GameButtonRenderTest, GreenAndRedButtonsWithTheirCaptionsWithQuadsAndWithBlitting) {
    for (const char* context : {"opengl", "software"}) {
        SCOPED_TRACE(context);
        std::shared_ptr<Button> large, small, mini;
        OffscreenGame run(800, 400, context, [] { return kite::make<kite::KtState>(); });
        ASSERT_TRUE(run.ok()) << run.why();
        {
            auto& state = run.game()._state;
            large = kite::make<Button>("Create Quorlet", ButtonType::LARGE, [] {});
            small = kite::make<Button>("Release", ButtonType::SMALL, [] {});
            mini = kite::make<Button>("<", ButtonType::MINI, [] {});
            small->setMode(false);
            large->setPosition(20, 20);
            small->setPosition(420, 20);
            mini->setPosition(20, 220);
            state->add(large);
            state->add(small);
            state->add(mini);
        }
        kite::KtG::cameras->set_bgColor(kBackground);
        run.step(2);
        auto f = run.frame();
        testing_support::saveFrame(*f, testing_support::artefactPath(std::string("game-buttons-") + context + ".png").string());
        // Faces, beside the captions: green only, red only.
        Rgb green = buttonRgb(f->getPixel32(20 + 30, 20 + 60));
        EXPECT_EQ(green.r, 0);
        EXPECT_EQ(green.b, 0);
        EXPECT_GT(green.g, 150);
        Rgb red = buttonRgb(f->getPixel32(420 + 20, 20 + 30));
        EXPECT_GT(red.r, 150);
        EXPECT_EQ(red.g, 0);
        EXPECT_EQ(red.b, 0);
        Rgb miniFace = buttonRgb(f->getPixel32(20 + 12, 220 + 36));
        EXPECT_EQ(miniFace.r, 0);
        EXPECT_GT(miniFace.g, 150);
        // The captions, centred on the faces.
        EXPECT_GT(darkPixels(*f, 20 + 40, 20 + 50, 20 + 320, 20 + 110), 200);
        EXPECT_GT(darkPixels(*f, 420 + 30, 20 + 15, 420 + 180, 20 + 60), 100);
        EXPECT_GT(darkPixels(*f, 20 + 20, 220 + 15, 20 + 52, 220 + 60), 20);
        // Nothing dark outside the buttons' pictures.
        EXPECT_EQ(darkPixels(*f, 600, 200, 800, 400), 0);
    }
}
