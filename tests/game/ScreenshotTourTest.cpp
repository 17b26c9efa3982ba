// The play behind the README's pictures (tools/screenshots), run as
// scripts/screenshots runs it, with each of its three frames checked for
// what the picture is meant to show and kept as an artefact.

#include "screenshots/ScreenshotTour.h"

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/area/AbstractAreaState.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/QuorletOption.h"
#include "game/area/UnlockSubstate.h"
#include "game/creator/QuorletComponent.h"
#include "game/creator/QuorletCreatorState.h"
#include "harness/GameHarness.h"
#include "kite/KtSprite.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using harness::GameHarness;

struct Box {
    int left, top, right, bottom;  // window pixels, right and bottom excluded
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Box windowBox(const GameHarness& game, double x, double y, double w, double h) {
    Box b{};
    game.toWindow(x, y, b.left, b.top);
    game.toWindow(x + w, y + h, b.right, b.bottom);
    return b;
}

// A picture and where the game places it, in game coordinates.
struct TourPlaced {
    const platform::BitmapData* picture = nullptr;
    double x = 0, y = 0, width = 0, height = 0;
};

// An unturned sprite shows its graphic over its box.
TourPlaced placedSprite(const kite::KtSprite& sprite) {
    const auto& graphic = sprite.get_graphic();
    return {graphic ? graphic->get_bitmap().get() : nullptr, sprite.get_x(), sprite.get_y(), sprite.get_width(),
            sprite.get_height()};
}

// Walks the frame pixels of the picture's box grown by `grow` window pixels
// and hands each to visit with the picture's pixel coordinates there (which
// may lie outside the picture) and how many picture pixels one window pixel
// spans.
template <class Visit>
void walk(const GameHarness& game, const platform::BitmapData& frame, const TourPlaced& placed, int grow, Visit visit) {
    const Box box = windowBox(game, placed.x, placed.y, placed.width, placed.height);
    const double boxW = box.right - box.left, boxH = box.bottom - box.top;
    if (!placed.picture || boxW <= 0 || boxH <= 0) return;
    const double span = placed.picture->width() / boxW;
    for (int y = std::max(box.top - grow, 0); y < std::min(box.bottom + grow, frame.height()); ++y)
        for (int x = std::max(box.left - grow, 0); x < std::min(box.right + grow, frame.width()); ++x) {
            const double u = (x + 0.5 - box.left) / boxW * placed.picture->width();
            const double v = (y + 0.5 - box.top) / boxH * placed.picture->height();
            visit(x, y, int(std::floor(u)), int(std::floor(v)), span);
        }
}

uint32_t pictureAt(const platform::BitmapData& picture, int u, int v) {
    if (u < 0 || v < 0 || u >= picture.width() || v >= picture.height()) return 0;
    return picture.getPixel32(u, v);
}

// Of the frame pixels over the picture whose picture pixel sits inside a
// solid patch (opaque, its neighbours alike, so scaling cannot blur it), the
// share that shows that colour. Pixels inside `covered` are left out.
struct Match {
    int sampled = 0, same = 0;
    double share() const { return sampled ? double(same) / sampled : 0; }
};

Match pictureShown(const GameHarness& game, const platform::BitmapData& frame, const TourPlaced& placed,
                   const Box& covered = {0, 0, 0, 0}) {
    Match m;
    walk(game, frame, placed, 0, [&](int x, int y, int u, int v, double span) {
        if (covered.contains(x, y)) return;
        const int reach = int(std::ceil(span)) + 1;
        const uint32_t p = pictureAt(*placed.picture, u, v);
        bool solid = (p >> 24) == 0xFF;
        for (int dy = -reach; solid && dy <= reach; dy += reach)
            for (int dx = -reach; solid && dx <= reach; dx += reach) {
                const uint32_t q = pictureAt(*placed.picture, u + dx, v + dy);
                solid = (q >> 24) == 0xFF && testing_support::nearRgb(p, q, 6);
            }
        if (!solid) return;
        ++m.sampled;
        if (testing_support::nearRgb(p, frame.getPixel32(x, y), 24)) ++m.same;
    });
    return m;
}

// Of the frame pixels just outside the picture's outline (transparent in the
// picture, with an opaque pixel `reach` picture pixels away), the share that
// shows `colour`: how much of an outline of that colour is drawn around it.
Match ringShown(const GameHarness& game, const platform::BitmapData& frame, const TourPlaced& placed, int reach,
                uint32_t colour) {
    Match m;
    if (!placed.picture) return m;
    const Box box = windowBox(game, placed.x, placed.y, placed.width, placed.height);
    const int grow = int(std::ceil(reach * double(box.right - box.left) / placed.picture->width())) + 1;
    walk(game, frame, placed, grow, [&](int x, int y, int u, int v, double) {
        if ((pictureAt(*placed.picture, u, v) >> 24) != 0) return;
        bool besideOpaque = false;
        for (int dy = -reach; !besideOpaque && dy <= reach; dy += reach)
            for (int dx = -reach; !besideOpaque && dx <= reach; dx += reach)
                besideOpaque = (pictureAt(*placed.picture, u + dx, v + dy) >> 24) == 0xFF;
        if (!besideOpaque) return;
        ++m.sampled;
        if (testing_support::nearRgb(frame.getPixel32(x, y), colour, 16)) ++m.same;
    });
    return m;
}

uint32_t pixelAt(const GameHarness& game, const platform::BitmapData& frame, double x, double y) {
    int wx = 0, wy = 0;
    game.toWindow(x, y, wx, wy);
    return frame.getPixel32(wx, wy);
}

// A thin line scaled into the window may fall a pixel either side: looks
// across it, along x for an upright line, along y for a level one.
bool lineAt(const GameHarness& game, const platform::BitmapData& frame, double x, double y, bool upright,
            uint32_t colour) {
    for (double d : {-2.0, -1.0, 0.0, 1.0, 2.0})
        if (testing_support::nearRgb(pixelAt(game, frame, upright ? x + d : x, upright ? y : y + d), colour, 40)) return true;
    return false;
}

void checkCreator(GameHarness& game, const platform::BitmapData& frame) {
    auto creator = std::dynamic_pointer_cast<creator::QuorletCreatorState>(game.state());
    ASSERT_TRUE(creator);
    for (const char* text : {"Finish", "Cancel", "Other"}) EXPECT_TRUE(game.findText(text)) << text;
    creator::QuorletComponentPtr selected;
    int parts = 0;
    for (const auto& p : creator->quorletLayer->members) {
        if (!p) continue;
        ++parts;
        if (p->selected) selected = p;
    }
    EXPECT_EQ(parts, 5) << "gem, eyes, mouth, blush and hat";
    EXPECT_TRUE(creator->gem);
    ASSERT_TRUE(selected) << "a part is selected";
    EXPECT_GT(std::abs(selected->sprite->get_angle()), 3) << "turned a little with its handle";
    // Both handles show as drawn, at the part's right corners.
    for (const auto* handle : {selected->rotatePoint.get(), selected->scalePoint.get()}) {
        ASSERT_TRUE(handle->get_visible());
        const Match m = pictureShown(game, frame, placedSprite(*handle));
        EXPECT_GT(m.sampled, 8);
        EXPECT_GE(m.share(), 0.9) << m.same << " of " << m.sampled;
    }
    // The workspace's red frame and the grey panel around the quorlet.
    EXPECT_TRUE(lineAt(game, frame, 101, 700, true, 0xFFFF0000u));
    EXPECT_TRUE(lineAt(game, frame, 1242, 700, true, 0xFFFF0000u));
    EXPECT_TRUE(lineAt(game, frame, 700, 101, false, 0xFFFF0000u));
    EXPECT_TRUE(testing_support::nearRgb(pixelAt(game, frame, 1400, 700), 0xFF808080u, 4));
}

void checkArea(GameHarness& game, const platform::BitmapData& frame) {
    auto mine = std::dynamic_pointer_cast<area::AbstractAreaState>(game.state());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->locationType, game::QuorletLocation::MINE);
    auto unlock = std::dynamic_pointer_cast<area::UnlockSubstate>(mine->subState);
    ASSERT_TRUE(unlock);
    for (const char* text : {"Unlocked!", "OK", "Mining points: 7 (next unlock at 8)", "Back", "Remove"})
        EXPECT_TRUE(game.findText(text)) << text;
    ASSERT_TRUE(unlock->icon && unlock->icon->get_graphic());
    EXPECT_EQ(unlock->icon->get_graphic()->assetsKey.value_or(""), "assets/images/gem-5.png") << "the star";
    const Match icon = pictureShown(game, frame, placedSprite(*unlock->icon));
    EXPECT_GE(icon.share(), 0.9) << icon.same << " of " << icon.sampled;

    // Four walkers, each seen where it is; the panel in the middle left out.
    const auto& panel = *unlock->panel;
    const Box covered = windowBox(game, panel.get_x(), panel.get_y(), panel.get_width(), panel.get_height());
    ASSERT_EQ(mine->options.size(), 4u);
    int landed = 0;
    for (std::size_t i = 0; i < mine->options.size(); ++i) {
        const auto& option = *mine->options[i];
        EXPECT_TRUE(option.placed);
        ASSERT_TRUE(option.interactiveQuorlet) << "walker " << i;
        const auto& walker = *option.interactiveQuorlet->spr;
        EXPECT_GT(walker.get_x() + walker.get_width(), 0);
        EXPECT_LT(walker.get_x(), 1920);
        EXPECT_LE(walker.get_y() + walker.get_height(), mine->floorPosition + 2) << "walker " << i;
        landed += (walker.wasTouching & kite::KtObject::DOWN) != 0;
        const Match m = pictureShown(game, frame, placedSprite(walker), covered);
        if (m.sampled < 40) continue;  // mostly behind the panel
        EXPECT_GE(m.share(), 0.8) << "walker " << i << ": " << m.same << " of " << m.sampled;
    }
    EXPECT_GE(landed, 2) << "the walkers placed first have landed";
}

void checkHub(GameHarness& game, const platform::BitmapData& frame) {
    auto hub = std::dynamic_pointer_cast<game::MainState>(game.state());
    ASSERT_TRUE(hub);
    for (const char* text : {"Create Quorlet", "Menu", "Release", "4 / 5 Quorlets"})
        EXPECT_TRUE(game.findText(text)) << text;
    EXPECT_EQ(hub->locationQty.at(game::QuorletLocation::MINE)->get_text(), "4 Quorlets");
    // The mine picture under the mouse, drawn with its white outline; the
    // office's, not hovered, without.
    auto picture = [&](int index) {
        const auto& link = hub->areaSpriteLink[std::size_t(index)];
        TourPlaced p = placedSprite(*link.sprite->target);
        p.x = link.sprite->get_x();
        p.y = link.sprite->get_y();
        return p;
    };
    const Match mine = pictureShown(game, frame, picture(2));
    EXPECT_GT(mine.sampled, 1000);
    EXPECT_GE(mine.share(), 0.9) << mine.same << " of " << mine.sampled;
    const Match outline = ringShown(game, frame, picture(2), 10, 0xFFFFFFFFu);
    EXPECT_GT(outline.sampled, 200);
    EXPECT_GE(outline.share(), 0.9) << outline.same << " of " << outline.sampled;
    const Match office = pictureShown(game, frame, picture(0));
    EXPECT_GE(office.share(), 0.9) << office.same << " of " << office.sampled;
    const Match noOutline = ringShown(game, frame, picture(0), 10, 0xFFFFFFFFu);
    EXPECT_LT(noOutline.share(), 0.3) << noOutline.same << " of " << noOutline.sampled;
}

TEST(ScreenshotTourTest, ShowsTheCreatorWithASelectedPartTheMineUnlockingAndTheHub) {
    testing_support::TempDir root;
    const std::string saves = screenshots::savesUnder(root.str());
    screenshots::prepareSaves(saves);
    GameHarness game(screenshots::options(saves));
    std::set<screenshots::Shot> shots;
    const std::string failed = screenshots::play(game, [&](screenshots::Shot shot, GameHarness& g) {
        shots.insert(shot);
        auto frame = g.frame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->width(), 1280);
        EXPECT_EQ(frame->height(), 720);
        const auto file = testing_support::artefactPath(std::string("screenshots-") + screenshots::fileName(shot));
        EXPECT_TRUE(g.saveFrame(file.string())) << file;
        switch (shot) {
        case screenshots::Shot::Creator: checkCreator(g, *frame); break;
        case screenshots::Shot::Area: checkArea(g, *frame); break;
        case screenshots::Shot::Hub: checkHub(g, *frame); break;
        }
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(shots.size(), 3u);
    // The quorlets made on the way are stored, working in the mine.
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 4u);
    EXPECT_EQ(game::QuorletGame::bestStats.mining, 7);
}

} // namespace
