// The creator played through the harness on the real game, offscreen: parts
// dropped, one thrown away, one turned and scaled with its handles, "Finish",
// and the stored quorlet checked against what the screen showed.

#include "game/QuorletGame.h"
#include "game/creator/QuorletComponent.h"
#include "game/creator/QuorletCreatorState.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/group/KtGroupBase.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/PngChunks.h"
#include "CreatorButtons.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

using creator::QuorletComponentPtr;
using creator::QuorletCreatorState;
using creator_test::findButton;

namespace {

// The gem menu's "dimond" and a part menu's first item, "basic eye".
constexpr double kGemItemX = 1424 + 64, kGemItemY = 150 + 64;
constexpr double kPartItemX = 1376 + 64, kPartItemY = 150 + 64;

std::shared_ptr<QuorletCreatorState> creatorOf(harness::GameHarness& game) {
    return std::dynamic_pointer_cast<QuorletCreatorState>(game.state());
}

std::vector<QuorletComponentPtr> placed(const QuorletCreatorState& creator) {
    std::vector<QuorletComponentPtr> parts;
    for (const auto& p : creator.quorletLayer->members)
        if (p) parts.push_back(p);
    return parts;
}

class CreatorPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    static harness::GameHarness::Options options() {
        harness::GameHarness::Options o;
        o.renderer = GetParam();
        // One window pixel per game pixel, so frames compare with pictures.
        o.config["width"] = 1920;
        o.config["height"] = 1080;
        return o;
    }
    // Hovers the button with that caption, then clicks it.
    void clickButton(harness::GameHarness& game, const std::string& caption) {
        kite::KtButton* button = findButton(game.state().get(), caption);
        ASSERT_TRUE(button) << caption;
        double x = button->get_x() + button->get_width() / 2, y = button->get_y() + button->get_height() / 2;
        game.mouseMove(x, y);
        game.click(x, y);
    }
};

TEST_P(CreatorPlayTest, MakesAQuorletWithTheMouseAndStoresWhatTheScreenShowed) {
    const std::string renderer = GetParam();
    harness::GameHarness game(options());
    ASSERT_TRUE(game.runUntilStarted());
    game.step(30);
    // From the hub's own button.
    ASSERT_TRUE(game.findText("0 / 2 Quorlets"));
    clickButton(game, "Create Quorlet");
    ASSERT_TRUE(game.runUntil([&] { return creatorOf(game) != nullptr; }, 120));
    auto creator = creatorOf(game);
    game.step(20);

    // The gem, then the "basic eye" from the next menu.
    game.drag(kGemItemX, kGemItemY, 560, 450);
    ASSERT_EQ(placed(*creator).size(), 1u);
    EXPECT_EQ(creator->gem, placed(*creator)[0]);
    clickButton(game, ">");
    EXPECT_EQ(creator->activeMenuIndex, 1);
    game.drag(kPartItemX, kPartItemY, 672, 420);
    ASSERT_EQ(placed(*creator).size(), 2u);
    // A third part let go over the panel vanishes.
    game.drag(kPartItemX, kPartItemY, 1600, 600);
    EXPECT_EQ(placed(*creator).size(), 2u);
    EXPECT_FALSE(creator->heldComponent);

    // Select the gem, turn it with its rotate handle and enlarge it with its
    // scale handle.
    auto gem = creator->gem;
    game.click(560, 450);
    ASSERT_TRUE(gem->selected);
    ASSERT_TRUE(gem->rotatePoint->get_visible());
    double rx = gem->rotatePoint->get_x() + 20, ry = gem->rotatePoint->get_y() + 20;
    game.drag(rx, ry, rx + 40, ry + 90);
    EXPECT_GT(std::abs(gem->sprite->get_angle()), 10);
    double sx = gem->scalePoint->get_x() + 10, sy = gem->scalePoint->get_y() + 10;
    game.drag(sx, sy, sx + 60, sy + 40);
    EXPECT_GT(gem->sprite->get_width(), 200);
    ASSERT_TRUE(gem->selected);
    EXPECT_TRUE(gem->scalePoint->get_visible());
    game.mouseMove(300, 960);
    game.step();
    EXPECT_TRUE(game.saveFrame(testing_support::artefactPath("creator-part-selected-" + renderer + ".png").string()));

    // A press on empty space hides the handles; the screen now shows the
    // quorlet as it will be stored.
    game.click(300, 960);
    EXPECT_FALSE(gem->selected);
    game.step();
    auto shown = game.frame();
    EXPECT_TRUE(game.saveFrame(testing_support::artefactPath("creator-parts-placed-" + renderer + ".png").string()));
    ASSERT_EQ(shown->width(), 1920);
    // The screen around the quorlet: the workspace's red frame, the grey
    // panel, the hue track's green and the saturation track's red end.
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(101, 700), 0xFFFF0000u, 8));
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(700, 101), 0xFFFF0000u, 8));
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(1243, 700), 0xFFFF0000u, 8));
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(1400, 700), 0xFF808080u, 2));
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(1371 + 176, 910 + 18 + 19), 0xFF00FF00u, 8));
    EXPECT_TRUE(testing_support::nearRgb(shown->getPixel32(1371 + 520, 960 + 18 + 19), 0xFFFF0000u, 8));
    const auto& body = *creator->body;
    double left = body.get_x(), top = body.get_y();
    double right = left + body.get_width(), bottom = top + body.get_height();
    for (const auto& p : placed(*creator)) {
        left = std::min(left, p->sprite->get_x());
        top = std::min(top, p->sprite->get_y());
        right = std::max(right, p->sprite->get_x() + p->sprite->get_width());
        bottom = std::max(bottom, p->sprite->get_y() + p->sprite->get_height());
    }

    clickButton(game, "Finish");
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 1u);
    auto quorlet = game::QuorletGame::quorletList[0];
    EXPECT_TRUE(std::regex_match(
        quorlet->id, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")));
    EXPECT_EQ(quorlet->stats, (game::QuorletStats{1, 1, 1}));
    auto picture = quorlet->sprite->get_graphic()->get_bitmap();
    EXPECT_EQ(picture->width(), static_cast<int>(std::floor(right - left + 0.5)));
    EXPECT_EQ(picture->height(), static_cast<int>(std::floor(bottom - top + 0.5)));
    testing_support::saveFrame(*picture, testing_support::artefactPath("creator-quorlet-" + renderer + ".png").string());

    // Every opaque pixel of the picture is the one the screen showed there.
    // Blitting floors a turned sprite's placement and the stamp does not, so
    // the turned gem's edges may lie one pixel over: those count when a
    // neighbour matches.
    int opaque = 0, same = 0, nearby = 0;
    int ox = static_cast<int>(std::floor(left + 0.5)), oy = static_cast<int>(std::floor(top + 0.5));
    // Kept to look at: matching pixels grey, one pixel over yellow, others red.
    auto diff = platform::BitmapData::create(picture->width(), picture->height(), true, 0);
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            uint32_t p = picture->getPixel32(x, y);
            if ((p >> 24) != 0xFF) continue;
            ++opaque;
            uint32_t mark = 0xFFFF0000u;
            if (testing_support::nearRgb(p, shown->getPixel32(ox + x, oy + y), 4)) {
                ++same;
                mark = 0xFFC0C0C0u;
            } else {
                for (int dy = -1; dy <= 1 && mark != 0xFFFFD000u; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (testing_support::nearRgb(p, shown->getPixel32(ox + x + dx, oy + y + dy), 4)) mark = 0xFFFFD000u;
                if (mark == 0xFFFFD000u) ++nearby;
            }
            diff->setPixel32(x, y, mark);
        }
    }
    testing_support::saveFrame(*diff,
                               testing_support::artefactPath("creator-flatten-diff-" + renderer + ".png").string());
    ASSERT_GT(opaque, 100000);
    EXPECT_GE(same, opaque - opaque / 20) << same << " of " << opaque << " opaque pixels match";
    EXPECT_GE(same + nearby, opaque - opaque / 500)
        << same << " of " << opaque << " opaque pixels match, " << nearby << " one pixel over";

    ASSERT_TRUE(game.runUntil([&] { return !creatorOf(game); }, 120));
    game.step(30);
    // The hub saved the new quorlet on entry.
    EXPECT_TRUE(game.findText("1 / 2 Quorlets"));
    EXPECT_TRUE(game.findText("Create Quorlet"));
    EXPECT_TRUE(game.saveFrame(testing_support::artefactPath("creator-back-at-hub-" + renderer + ".png").string()));
    std::string file = game.storageDir() + "quorlets/" + quorlet->id + ".png";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    auto bytes = platform::FileSystem::readBytes(file);
    auto stored = testing_support::readPngFile(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width(), picture->width());
    EXPECT_EQ(stored->height(), picture->height());
    std::string chunk = "(none)";
    for (const auto& c : platform::PngChunks::read(bytes))
        if (c.type == "quOr") chunk.assign(c.data.begin(), c.data.end());
    EXPECT_EQ(chunk, R"({"stats":{"working":1,"cooking":1,"mining":1},"saveVersion":1})");
    auto saved = platform::Json::parse(platform::FileSystem::readText(game.storageDir() + "game.json"));
    EXPECT_EQ(saved["maxStats"], platform::Json::parse(R"({"working":0,"cooking":0,"mining":0})"));
}

INSTANTIATE_TEST_SUITE_P(Renderers, CreatorPlayTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
