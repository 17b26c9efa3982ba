#include "GameAssets.h"

#include "game/AssetKeys.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using namespace game_assets;
namespace keys = game::AssetKeys;

namespace {

void savePng(const platform::BitmapData& bmp, const std::string& file) {
    auto bytes = bmp.encode(bmp.rect());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void drawAt(platform::BitmapData& target, const platform::BitmapData& src, double x, double y, double scale = 1,
            const platform::ColorTransform* tint = nullptr) {
    platform::Matrix m(scale, 0, 0, scale, x, y);
    target.draw(src, &m, tint, platform::BlendMode::NORMAL, nullptr, scale != 1);
}

bool dark(std::uint32_t p) { return alphaOf(p) == 255 && red(p) + green(p) + blue(p) < 3 * 100; }

// Where a layer goes, as the screens place it.
enum class Place { TOP_LEFT, AT_Y, BOTTOM, BOTTOM_RIGHT_PAST_EDGE };

struct Layer {
    const char* key;
    Place place;
    double y = 0;
};

// One screen's three layers: the far and front ones slide by backDiff.
struct Scene {
    const char* name;
    Layer far, mid, front;
    double floorY; // 0: no floor (the hub's landscape)
    bool hub;      // the hub's own layers: its parallax range is the far layer's
};

const Scene kScenes[] = {
    {"hub", {keys::MAIN_BG_FAR, Place::TOP_LEFT}, {keys::MAIN_BG_MID, Place::BOTTOM}, {keys::MAIN_BG_FRONT, Place::BOTTOM}, 0, true},
    {"release", {keys::MAIN_BG_FAR, Place::TOP_LEFT}, {keys::MAIN_BG_MID, Place::BOTTOM}, {keys::MAIN_BG_FRONT, Place::BOTTOM}, 0, false},
    {"kitchen", {keys::CAFE_BG_FAR, Place::AT_Y, 255}, {keys::CAFE_BG_MID, Place::TOP_LEFT}, {keys::CAFE_BG_FRONT, Place::BOTTOM}, 890, false},
    {"mine", {keys::MINE_BG_FAR, Place::TOP_LEFT}, {keys::MINE_BG_MID, Place::BOTTOM_RIGHT_PAST_EDGE}, {keys::MINE_BG_FRONT, Place::BOTTOM}, 760, false},
    {"office", {keys::OFFICE_BG_FAR, Place::AT_Y, 250}, {keys::OFFICE_BG_MID, Place::TOP_LEFT}, {keys::OFFICE_BG_FRONT, Place::BOTTOM}, 830, false},
};

struct Placed {
    platform::BitmapDataPtr bmp;
    double x = 0, y = 0;
};

Placed place(const Layer& layer) {
    Placed p{platform::Assets::getBitmapData(layer.key)};
    if (!p.bmp) return p;
    switch (layer.place) {
    case Place::TOP_LEFT: break;
    case Place::AT_Y: p.y = layer.y; break;
    case Place::BOTTOM: p.y = kGameH - p.bmp->height(); break;
    case Place::BOTTOM_RIGHT_PAST_EDGE:
        p.x = kGameW - p.bmp->width() + 50;
        p.y = kGameH - p.bmp->height();
        break;
    }
    return p;
}

double backDiff(const Scene& s) {
    double far = (platform::Assets::getBitmapData(s.far.key)->width() - kGameW) * 0.5;
    double front = (platform::Assets::getBitmapData(s.front.key)->width() - kGameW) * 0.5;
    return s.hub ? far : std::min(far, front);
}

struct Location {
    const char* key;
    double centre;
};
const Location kLocations[] = {{keys::LOCATION_OFFICE, 0.2}, {keys::LOCATION_KITCHEN, 0.5}, {keys::LOCATION_MINE, 0.8}};

// The screen with the mouse at mouseX / 1920 = c, over the black that each
// screen clears to.
platform::BitmapDataPtr compose(const Scene& s, double c) {
    auto out = platform::BitmapData::create(kGameW, kGameH, true, 0xFF000000);
    const double d = backDiff(s);
    Placed far = place(s.far), mid = place(s.mid), front = place(s.front);
    drawAt(*out, *far.bmp, std::clamp(d * c - d, -d, 0.0), far.y);
    drawAt(*out, *mid.bmp, mid.x, mid.y);
    if (s.hub)
        for (const Location& loc : kLocations) {
            auto pic = platform::Assets::getBitmapData(loc.key);
            drawAt(*out, *pic, loc.centre * kGameW - pic->width() * 0.5, 930 - pic->height());
        }
    drawAt(*out, *front.bmp, std::clamp(-d * c, -d, 0.0), front.y);
    return out;
}

class GameScenesTest : public GameAssetsTest, public ::testing::WithParamInterface<Scene> {};
class GameAreasTest : public GameScenesTest {};

std::string sceneName(const ::testing::TestParamInfo<Scene>& info) { return info.param.name; }
void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

} // namespace

// With the mouse anywhere, the layers cover the whole canvas: the black the
// screen clears to never shows, through the windows neither. The middle of
// the range is kept as "asset-scene-<name>.png" to look at.
TEST_P(GameScenesTest, LayersCoverTheCanvasAtEveryParallaxOffset) {
    const Scene& s = GetParam();
    ASSERT_GT(backDiff(s), 40);
    for (double c : {0.0, 0.5, 1.0}) {
        auto frame = compose(s, c);
        long black = 0;
        for (int y = 0; y < kGameH; y += 2)
            for (int x = 0; x < kGameW; x += 2) black += frame->getPixel32(x, y) == 0xFF000000u;
        EXPECT_EQ(black, 0) << "mouse at " << c;
        if (c == 0.5) savePng(*frame, std::string("asset-scene-") + s.name + ".png");
    }
}

// Walkers stand on the floor's top edge: the layer that holds the floor
// draws its line there, and a walker (the body at 0.3) fits under the
// 64-pixel ceiling.
TEST_P(GameAreasTest, FloorLineIsWhereWalkersStand) {
    const Scene& s = GetParam();
    const Layer& holder = s.mid.place == Place::TOP_LEFT ? s.mid : s.far;
    auto bmp = platform::Assets::getBitmapData(holder.key);
    ASSERT_TRUE(bmp);
    long onLine = 0, n = 0;
    for (int x = 60; x < kGameW - 160; x += 3, ++n) {
        bool hit = false;
        for (int dy = -3; dy <= 3; ++dy) hit = hit || dark(bmp->getPixel32(x, int(s.floorY) + dy));
        onLine += hit;
    }
    EXPECT_GT(double(onLine) / n, 0.97);
    // Below the line the floor is solid.
    for (int y = int(s.floorY) + 4; y < kGameH; y += 7)
        for (int x = 0; x < kGameW; x += 11) ASSERT_EQ(alphaOf(bmp->getPixel32(x, y)), 255u) << x << "," << y;
    auto body = platform::Assets::getBitmapData(keys::QUORLET_BODY);
    EXPECT_LT(64 + 0.3 * body->height() + 100, s.floorY);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScenesTest, ::testing::ValuesIn(kScenes), sceneName);
// The kitchen, the mine and the office: the scenes with a floor.
INSTANTIATE_TEST_SUITE_P(Areas, GameAreasTest, ::testing::ValuesIn(std::begin(kScenes) + 2, std::end(kScenes)), sceneName);

// The kitchen's fridge and cupboard are drawn where its two blocks stop the
// walkers: their top outlines run along the blocks' top edges.
TEST_F(GameAssetsTest, KitchenBlocksAreDrawnWhereTheyCollide) {
    auto mid = image(keys::CAFE_BG_MID);
    ASSERT_TRUE(mid);
    struct Block {
        int x, y, w;
    };
    for (Block b : {Block{1358, 622, 160}, Block{1520, 711, 100}}) {
        long n = 0, hits = 0;
        for (int x = b.x + 18; x < b.x + b.w - 18; ++x, ++n) {
            bool hit = false;
            for (int dy = -3; dy <= 3; ++dy) hit = hit || dark(mid->getPixel32(x, b.y + dy));
            hits += hit;
        }
        EXPECT_EQ(hits, n) << "block at " << b.x;
        // Above the block is the wall, not more of the object.
        EXPECT_FALSE(dark(mid->getPixel32(b.x + b.w / 2, b.y - 12))) << "block at " << b.x;
    }
}

// The hub's front layer passes over the location pictures: at every
// parallax offset it leaves them clear down to near their bottom edge.
TEST_F(GameAssetsTest, HubFrontLeavesTheLocationsClear) {
    Placed front = place(kScenes[0].front);
    ASSERT_TRUE(front.bmp);
    const double d = backDiff(kScenes[0]);
    for (double c : {0.0, 0.5, 1.0}) {
        const double fx = -d * c;
        for (const Location& loc : kLocations) {
            auto pic = image(loc.key);
            const double x0 = loc.centre * kGameW - pic->width() * 0.5;
            for (int y = std::max(int(front.y), 930 - pic->height()); y < 930 - 15; y += 3)
                for (int x = int(x0); x < x0 + pic->width(); x += 3)
                    ASSERT_EQ(alphaOf(front.bmp->getPixel32(int(x - fx), int(y - front.y))), 0u)
                        << loc.key << " at " << x << "," << y << ", mouse at " << c;
        }
    }
}

// Every image of the manifest on one sheet, each fitted into a cell over a
// checkerboard with its file name, then the tinted looks (bodies, buttons
// and gems as the game tints them): "asset-contact-sheet.png".
TEST_F(GameAssetsTest, ContactSheetOfEveryImage) {
    const int cell = 240, cols = 10;
    std::vector<std::string> ids = library()->list(platform::AssetType::IMAGE);
    const int rows = int(ids.size() + cols - 1) / cols + 2;
    auto sheet = platform::BitmapData::create(cols * cell, rows * cell, true, 0xFFFFFFFF);
    for (int y = 0; y < sheet->height(); y += 16)
        for (int x = 0; x < sheet->width(); x += 16)
            if (((x + y) / 16) % 2) sheet->fillRect(platform::Rectangle(x, y, 16, 16), 0xFFE4E4EA);
    auto caption = [&](const std::string& text, int x, int y) {
        platform::TextField field;
        field.setDefaultTextFormat(platform::TextFormat(std::string("_sans"), 13, 0x333333));
        field.setWidth(cell);
        field.setHeight(20);
        field.setText(text);
        platform::Matrix m(1, 0, 0, 1, x, y + cell - 20);
        sheet->draw(field, &m);
    };
    auto fit = [&](const platform::BitmapData& bmp, int cx, int cy, const platform::ColorTransform* tint = nullptr) {
        const double scale = std::min({1.0, (cell - 12.0) / bmp.width(), (cell - 32.0) / bmp.height()});
        drawAt(*sheet, bmp, cx + (cell - bmp.width() * scale) / 2, cy + (cell - 20 - bmp.height() * scale) / 2, scale, tint);
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        const int x = int(i % cols) * cell, y = int(i / cols) * cell;
        auto bmp = image(ids[i]);
        ASSERT_TRUE(bmp) << ids[i];
        fit(*bmp, x, y);
        caption(ids[i].substr(ids[i].find_last_of('/') + 1), x, y);
    }
    // Tinted looks, on the last two rows.
    const platform::ColorTransform green(0, 1, 0), red(1, 0, 0);
    const platform::ColorTransform tints[] = {{1, 0.72, 0.82}, {0.6, 0.86, 1}, {0.9, 1, 0.6}, {0.78, 0.66, 1}, {1, 0.86, 0.55}};
    int slot = 0;
    auto next = [&](const platform::BitmapData& bmp, const platform::ColorTransform& t, const std::string& label) {
        const int x = (slot % cols) * cell, y = (int(ids.size() + cols - 1) / cols + slot / cols) * cell;
        fit(bmp, x, y, &t);
        caption(label, x, y);
        ++slot;
    };
    auto body = image(keys::QUORLET_BODY);
    for (const auto& t : tints) next(*body, t, "tinted body");
    for (const char* b : {keys::BUTTON_LARGE, keys::BUTTON_SMALL, keys::BUTTON_MINI}) {
        next(*image(b), green, "green");
        next(*image(b), red, "red");
    }
    for (size_t g = 0; g < keys::GEMS.size(); ++g) next(*image(keys::GEMS[g]), tints[g % 5], "tinted gem");
    savePng(*sheet, "asset-contact-sheet.png");
    std::ifstream written("asset-contact-sheet.png", std::ios::binary | std::ios::ate);
    EXPECT_GT(written.tellg(), 100000);
}
