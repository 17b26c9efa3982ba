// The sound tray's caption read back from the game's frames at both window
// sizes: "VOLUME" in the engine's pixel font, every letter the font's own
// shape on whole pixels with clean gaps between the letters. The tray lies on
// the display list in window pixels at twice its size in either window (the
// game scales its cameras, not the stage), so its size-10 text shows 20
// pixels high, 2.5 pixels per pixel of the font's 8-pixel em.

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/system/ui/KtSoundTray.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The six letters as the font draws them: 3 x 6 font pixels each.
struct Glyph {
    char letter;
    const char* rows[6];
};
const Glyph kVolume[] = {
    {'V', {"#.#", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {'O', {".#.", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {'L', {"#..", "#..", "#..", "#..", "#..", "###"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "#.#", "###"}},
    {'M', {"#.#", "###", "#.#", "#.#", "#.#", "#.#"}},
    {'E', {"###", "#..", "###", "#..", "#..", "###"}},
};

double luminance(uint32_t argb) {
    return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
}

struct Size {
    int width, height;
};

class SoundTrayCaptionTest : public ::testing::TestWithParam<Size> {};

TEST_P(SoundTrayCaptionTest, EveryLetterOfVolumeIsTheFontsShapeWithCleanGaps) {
    const Size size = GetParam();
    harness::GameHarness::Options o;
    o.config["width"] = size.width;
    o.config["height"] = size.height;
    harness::GameHarness game(o);
    ASSERT_TRUE(game.runUntilStarted());
    game.step(10);
    game.key(SDLK_MINUS);
    game.step(2);
    auto& tray = *kite::KtG::game->soundTray;
    ASSERT_TRUE(tray.visible());
    ASSERT_EQ(tray.y(), 0) << "resting at the top";
    auto frame = game.frame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), size.width);
    platform::Stage* stage = tray.stage();
    ASSERT_TRUE(stage);
    const platform::Rectangle panel = tray.getBounds(stage);
    const platform::Rectangle label = tray.label()->getBounds(stage);
    const double unit = panel.width / 80;  // device pixels per tray unit
    EXPECT_NEAR(unit, 2.0, 1e-6);

    // The caption's part of the panel, kept four times larger to look at.
    const int x0 = static_cast<int>(std::floor(label.x)), x1 = static_cast<int>(std::ceil(label.x + label.width));
    const int y0 = static_cast<int>(std::floor(label.y));
    const int y1 = static_cast<int>(std::floor(panel.y + 30 * unit)) - 1;
    const std::string name = "sound-tray-caption-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    {
        platform::BitmapData zoom((x1 - x0) * 4, (y1 - y0) * 4, false, 0xFF000000);
        platform::Matrix m;
        m.translate(-x0, -y0);
        m.scale(4, 4);
        zoom.draw(*frame, &m, nullptr, platform::BlendMode::NORMAL, nullptr, false);
        testing_support::saveFrame(zoom, testing_support::artefactPath(name + "-zoom.png").string());
    }

    // Ink: 0 on the bare panel, 1 on white.
    const double bare = luminance(frame->getPixel32(x0 + 1, y1 - 1));
    auto ink = [&](int x, int y) { return std::clamp((luminance(frame->getPixel32(x, y)) - bare) / (255 - bare), 0.0, 1.0); };
    std::vector<double> column(x1 - x0, 0);
    int top = y1, bottom = y0;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            column[x - x0] = std::max(column[x - x0], ink(x, y));
            if (ink(x, y) > 0.5) top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    // Letters: runs of inked columns; between two letters every column is bare.
    struct Run {
        int from, to;
    };
    std::vector<Run> letters;
    std::ostringstream profile;
    for (int i = 0; i < static_cast<int>(column.size()); ++i) {
        profile << (column[i] > 0.5 ? '#' : column[i] > 0.12 ? '+' : '.');
        if (column[i] <= 0.12) continue;
        if (letters.empty() || letters.back().to != i) letters.push_back({i, i + 1});
        else letters.back().to = i + 1;
    }
    const std::string seen = "columns " + profile.str() + "; see " + name + "-zoom.png";
    ASSERT_EQ(letters.size(), 6u) << "six letters with clean gaps: " << seen;

    // Each letter's ink is three font pixels wide and six high; the pixel at
    // the middle of each font pixel is full ink or bare panel.
    const double fontPixel = unit * 10 / 8;  // size 10 of a font drawn on an 8-pixel em
    EXPECT_NEAR(bottom - top, 6 * fontPixel, 1) << seen;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        const Glyph& g = kVolume[k];
        const double width = letters[k].to - letters[k].from;
        EXPECT_NEAR(width, 3 * fontPixel, 1) << g.letter << ": " << seen;
        std::ostringstream shape;
        bool same = true;
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int x = x0 + letters[k].from + static_cast<int>(std::floor((c + 0.5) * width / 3));
                const int y = top + static_cast<int>(std::floor((r + 0.5) * (bottom - top) / 6.0));
                const double v = ink(x, y);
                const bool want = g.rows[r][c] == '#';
                shape << (v > 0.75 ? '#' : v < 0.2 ? '.' : '+');
                if (want ? v < 0.75 : v > 0.2) same = false;
            }
            shape << ' ';
        }
        EXPECT_TRUE(same) << g.letter << " reads " << shape.str() << "; " << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SoundTrayCaptionTest, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
