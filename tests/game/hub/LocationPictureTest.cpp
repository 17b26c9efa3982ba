// The real game on a copy of its assets in which one location's picture
// cannot be read: the hub keeps that location's click area and count where
// the picture would have put them, so the location is entered by a click.

#include "game/AssetKeys.h"
#include "game/MainState.h"
#include "harness/GameHarness.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/text/KtText.h"
#include "support/Artefacts.h"
#include "support/AssetCopy.h"
#include "support/FifoGuard.h"
#include "support/OffscreenGame.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Named: the unity build puts this file beside others with helpers of the
// same names.
namespace location_picture_test {

namespace fs = std::filesystem;
using game::QuorletLocation;

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << b.width << " x " << b.height << " at (" << b.x << ", " << b.y << ")";
}

// What the hub shows of its locations: each click area (left to right) and
// each location's count (its field).
struct Layout {
    std::vector<Box> areas;
    std::map<QuorletLocation, Box> counts;
};

std::shared_ptr<game::MainState> hubOf(const harness::GameHarness& game) {
    return std::dynamic_pointer_cast<game::MainState>(game.state());
}

// Into the hub, its quorlets loaded and its fade over.
bool intoTheHub(harness::GameHarness& game) {
    if (!game.runUntilStarted()) return false;
    if (!game.runUntil([&] { return hubOf(game) && hubOf(game)->quorletsLoaded; })) return false;
    game.step(30);
    return true;
}

Layout layoutOf(const game::MainState& hub) {
    Layout out;
    for (const auto& link : hub.areaSpriteLink)
        out.areas.push_back({link.area->get_x(), link.area->get_y(), link.area->get_width(), link.area->get_height()});
    std::sort(out.areas.begin(), out.areas.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
    for (const auto& [location, text] : hub.locationQty)
        out.counts[location] = {text->get_x(), text->get_y(), text->get_fieldWidth(), 0};
    return out;
}

// The hub with every picture in place.
const std::optional<Layout>& intactLayout() {
    static const std::optional<Layout> layout = []() -> std::optional<Layout> {
        harness::GameHarness game;
        if (!intoTheHub(game)) return std::nullopt;
        return layoutOf(*hubOf(game));
    }();
    return layout;
}

enum class Unreadable { NamedPipe, Missing, NotAPicture };

struct PictureCase {
    const char* name;
    const char* key;
    Unreadable how;
    QuorletLocation location;
    const char* area;  // the class of the location's state
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class LocationPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(LocationPictureTest, TheLocationKeepsItsAreaAndCountAndIsEnteredByAClick) {
    const PictureCase& c = GetParam();
    const std::optional<Layout>& intact = intactLayout();
    ASSERT_TRUE(intact) << "the hub did not show with every picture in place";
    ASSERT_EQ(intact->areas.size(), 3u);

    testing_support::AssetCopy assets;
    const std::string file = assets.path(c.key);
    fs::remove(file);
    if (c.how == Unreadable::NamedPipe) {
        ASSERT_TRUE(testing_support::FifoGuard::make(file));
    }
    if (c.how == Unreadable::NotAPicture) std::ofstream(file) << "not a picture";
    // Were the game to wait on the pipe, the guard frees it after a while.
    std::vector<std::string> pipes;
    if (c.how == Unreadable::NamedPipe) pipes.push_back(file);
    testing_support::FifoGuard guard(pipes, std::chrono::milliseconds(testing_support::kGenerousMs));

    harness::GameHarness::Options options;
    options.config["rootPath"] = assets.root();
    harness::GameHarness game(options);
    ASSERT_TRUE(intoTheHub(game));
    EXPECT_FALSE(guard.hung()) << "the start waited on the named pipe";

    const Layout now = layoutOf(*hubOf(game));
    EXPECT_EQ(now.areas, intact->areas);
    for (const auto& [location, count] : intact->counts) {
        ASSERT_TRUE(now.counts.count(location)) << game::toString(location);
        EXPECT_EQ(now.counts.at(location), count) << game::toString(location);
    }
    // The count shows, where it should.
    const auto& shown = hubOf(game)->locationQty.at(c.location);
    EXPECT_EQ(shown->get_text(), "0 Quorlets");

    // What the player sees: the count over the place of the missing picture.
    const platform::BitmapDataPtr shot = game.frame();
    ASSERT_TRUE(shot);
    testing_support::saveFrame(*shot, testing_support::artefactPath(std::string("hub-without-picture-") + c.name +
                                                                   ".png")
                                          .string());

    // A click in the middle of where the picture would be.
    const Box& count = intact->counts.at(c.location);
    const auto area = std::find_if(intact->areas.begin(), intact->areas.end(),
                                   [&](const Box& a) { return a.x == count.x; });
    ASSERT_NE(area, intact->areas.end());
    const double x = area->x + area->width / 2, y = area->y + area->height / 2;
    game.mouseMove(x, y);
    game.click(x, y);
    EXPECT_TRUE(game.runUntil([&] { return game.state() && std::string(game.state()->className()) == c.area; }))
        << "still in " << (game.state() ? game.state()->className() : "nothing");
}

using namespace game::AssetKeys;

INSTANTIATE_TEST_SUITE_P(
    Pictures, LocationPictureTest,
    ::testing::Values(
        PictureCase{"MineAPipe", LOCATION_MINE, Unreadable::NamedPipe, QuorletLocation::MINE, "area.MineAreaState"},
        PictureCase{"OfficeMissing", LOCATION_OFFICE, Unreadable::Missing, QuorletLocation::OFFICE,
                    "area.OfficeAreaState"},
        PictureCase{"KitchenNotAPicture", LOCATION_KITCHEN, Unreadable::NotAPicture, QuorletLocation::KITCHEN,
                    "area.KitchenAreaState"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

} // namespace location_picture_test
