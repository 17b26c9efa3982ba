#include "GameAssets.h"

#include "game/AssetKeys.h"
#include "kite/system/KtAssets.h"
#include "platform/media/OggStream.h"
#include "platform/media/Sound.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace game_assets;
namespace keys = game::AssetKeys;
using platform::AssetType;

namespace {

// The pixel size of every image the game names (tools/assets/README.md says
// why each is so).
const std::map<std::string, std::pair<int, int>>& imageSizes() {
    static const std::map<std::string, std::pair<int, int>> sizes{
        {keys::BUTTON_LARGE, {360, 160}}, {keys::BUTTON_SMALL, {210, 76}}, {keys::BUTTON_MINI, {72, 72}},
        {keys::CURSOR_POINTER, {32, 40}}, {keys::CURSOR_GRAB, {40, 40}},
        {keys::MAIN_BG_FAR, {2240, 1080}}, {keys::MAIN_BG_MID, {1920, 720}}, {keys::MAIN_BG_FRONT, {2240, 280}},
        {keys::LOCATION_OFFICE, {460, 420}}, {keys::LOCATION_KITCHEN, {460, 420}}, {keys::LOCATION_MINE, {460, 420}},
        {keys::CAFE_BG_FAR, {2240, 640}}, {keys::CAFE_BG_MID, {1920, 1080}}, {keys::CAFE_BG_FRONT, {2240, 1080}},
        {keys::MINE_BG_FAR, {2240, 1080}}, {keys::MINE_BG_MID, {900, 720}}, {keys::MINE_BG_FRONT, {2240, 1080}},
        {keys::OFFICE_BG_FAR, {2240, 580}}, {keys::OFFICE_BG_MID, {1920, 1080}}, {keys::OFFICE_BG_FRONT, {2240, 1080}},
        {keys::ICON_OFFICE, {40, 40}}, {keys::ICON_KITCHEN, {40, 40}}, {keys::ICON_MINE, {40, 40}},
        {keys::CREATE_BG, {256, 256}}, {keys::QUORLET_BODY, {420, 460}},
        {keys::HANDLE_ROTATE, {44, 44}}, {keys::HANDLE_SCALE, {44, 44}}, {keys::LOCKED, {128, 128}},
        {keys::PRELOADER_GEM_MASK, {233, 277}},
        {"assets/images/gem-1.png", {170, 190}}, {"assets/images/gem-2.png", {170, 154}},
        {"assets/images/gem-3.png", {170, 166}}, {"assets/images/gem-4.png", {170, 152}},
        {"assets/images/gem-5.png", {170, 166}}, {"assets/images/gem-6.png", {170, 150}},
        {"assets/images/eye-1.png", {200, 96}}, {"assets/images/eye-2.png", {160, 56}},
        {"assets/images/eye-3.png", {200, 36}}, {"assets/images/eye-4.png", {200, 64}},
        {"assets/images/eye-5.png", {220, 100}}, {"assets/images/eye-6.png", {200, 90}},
        {"assets/images/mouth-1.png", {110, 74}}, {"assets/images/mouth-2.png", {130, 56}},
        {"assets/images/mouth-3.png", {110, 120}}, {"assets/images/mouth-4.png", {150, 76}},
        {"assets/images/mouth-5.png", {150, 90}}, {"assets/images/mouth-6.png", {180, 112}},
        {"assets/images/acc-1.png", {300, 64}}, {"assets/images/acc-2.png", {220, 192}},
        {"assets/images/acc-3.png", {120, 160}}, {"assets/images/acc-4.png", {240, 80}},
        {"assets/images/acc-5.png", {110, 110}}, {"assets/images/acc-6.png", {380, 150}},
    };
    return sizes;
}

// Fraction of the image's pixels that pass the test.
template <typename Pred>
double fraction(const platform::BitmapData& bmp, Pred pred) {
    long n = 0;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) n += pred(bmp.getPixel32(x, y)) ? 1 : 0;
    return double(n) / (double(bmp.width()) * bmp.height());
}

bool opaque(std::uint32_t p) { return alphaOf(p) == 255; }
bool light(std::uint32_t p, std::uint32_t min) { return red(p) >= min && green(p) >= min && blue(p) >= min; }
bool neutral(std::uint32_t p) { return red(p) == green(p) && green(p) == blue(p); }

// The size of a one-line text in the game's font at a size, as a KtText
// field measures it (2-pixel gutters on all sides included).
std::pair<double, double> textSize(const std::string& text, double size) {
    platform::TextField field;
    field.setEmbedFonts(true);
    field.setDefaultTextFormat(platform::TextFormat(std::string(keys::FONT), size));
    field.setText(text);
    return {field.textWidth() + 4, field.textHeight() + 4};
}

} // namespace

TEST_F(GameAssetsTest, EveryKeyTheGameNamesResolvesWithItsTypeAndDecodes) {
    std::set<std::string> seen;
    for (const keys::Key& key : keys::ALL) {
        SCOPED_TRACE(key.id);
        EXPECT_TRUE(seen.insert(key.id).second) << "named twice";
        ASSERT_TRUE(platform::Assets::exists(key.id, key.type));
        EXPECT_EQ(library()->typeOf(key.id), key.type);
        switch (key.type) {
        case AssetType::IMAGE: {
            auto bmp = image(key.id);
            ASSERT_TRUE(bmp);
            EXPECT_GT(bmp->width(), 0);
            break;
        }
        case AssetType::SOUND:
        case AssetType::MUSIC: {
            auto sound = platform::Assets::getSound(key.id);
            ASSERT_TRUE(sound);
            EXPECT_GT(sound->length(), 0);
            EXPECT_EQ(sound->streamed(), key.type == AssetType::MUSIC);
            break;
        }
        case AssetType::FONT:
            EXPECT_TRUE(platform::Assets::getFont(key.id));
            break;
        default:
            ADD_FAILURE() << "unexpected type";
        }
    }
    // Every image of the list has its size recorded, and every recorded size is of a named key.
    for (const keys::Key& key : keys::ALL) {
        if (key.type == AssetType::IMAGE) {
            EXPECT_TRUE(imageSizes().count(key.id)) << key.id;
        }
    }
    for (const auto& [id, size] : imageSizes()) EXPECT_TRUE(seen.count(id)) << id;
}

// Also what others ship: no entry of the manifest points at a missing or
// broken file.
TEST_F(GameAssetsTest, EveryManifestEntryLoads) {
    for (const std::string& id : library()->list()) {
        SCOPED_TRACE(id);
        auto type = library()->typeOf(id);
        ASSERT_TRUE(type);
        if (*type == AssetType::IMAGE) {
            EXPECT_TRUE(platform::Assets::getBitmapData(id));
        } else if (*type == AssetType::SOUND || *type == AssetType::MUSIC) {
            EXPECT_TRUE(platform::Assets::getSound(id));
        } else if (*type == AssetType::FONT) {
            EXPECT_TRUE(platform::Assets::getFont(id));
        } else {
            EXPECT_TRUE(library()->getBytes(id));
        }
    }
}

TEST_F(GameAssetsTest, ImagesHaveTheirSizes) {
    for (const auto& [id, size] : imageSizes()) {
        auto bmp = image(id);
        ASSERT_TRUE(bmp) << id;
        EXPECT_EQ(bmp->width(), size.first) << id;
        EXPECT_EQ(bmp->height(), size.second) << id;
    }
}

// Every font name the game and the engine use is set in its bundled face,
// looked up by name as a text field does, never in the fallback face. The
// engine's default is the pixel font (drawn on its grid), the other two are
// outline fonts.
TEST_F(GameAssetsTest, FontNamesResolveToTheBundledFaces) {
    EXPECT_EQ(kite::KtAssets::FONT_DEFAULT, "Kite Pixel");
    EXPECT_EQ(kite::KtAssets::FONT_DEBUGGER, "Kite Sans");
    EXPECT_EQ(std::string(keys::FONT_DEBUGGER), kite::KtAssets::FONT_DEBUGGER);
    struct Case {
        const char* what;
        std::string name;
        const char* family;
        bool pixelFont;
    };
    const Case cases[] = {
        {"the game's font", keys::FONT, "Comic Neue", false},
        {"the engine's default font", kite::KtAssets::FONT_DEFAULT, "Atari", true},
        {"the engine's second font", kite::KtAssets::FONT_DEBUGGER, "Cabin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " \"" + c.name + "\"");
        auto asset = platform::Assets::getFont(c.name);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->fontName(), c.family);
        auto choice = platform::chooseFont(c.name, false, false);
        ASSERT_TRUE(choice.font);
        EXPECT_NE(choice.font, platform::Font::defaultFont().get());
        EXPECT_EQ(choice.font->fontName(), c.family);
        EXPECT_EQ(choice.font->face(16).pixelGrid() > 0, c.pixelFont);
    }
}

// The game tints a button by zeroing two colour channels; a grey image
// keeps the green and red modes pure. Every label fits on one line of its
// button at the label's size (50), and the label is no taller than the face.
TEST_F(GameAssetsTest, ButtonsAreGreyAndTheirLabelsFit) {
    struct Case {
        const char* key;
        double faceTop, faceHeight;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {keys::BUTTON_LARGE, 30, 100,
         {"Create Quorlet", "Fullscreen", "Windowed", "Settings", "Credits", "Close", "End Game", "Finish", "Back", "OK"}},
        {keys::BUTTON_SMALL, 0, 76, {"Menu", "Release", "Cancel", "Place", "Remove"}},
        {keys::BUTTON_MINI, 0, 72, {"<", ">"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto bmp = image(c.key);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(fraction(*bmp, [](std::uint32_t p) { return alphaOf(p) > 0 && !neutral(p); }), 0.0);
        // The face's middle is light: a green or red tint shows clearly.
        std::uint32_t mid = bmp->getPixel32(bmp->width() / 2, int(c.faceTop + c.faceHeight * 0.45));
        EXPECT_EQ(alphaOf(mid), 255u);
        EXPECT_GE(red(mid), 0xB0u);
        for (const std::string& label : c.labels) {
            auto [w, h] = textSize(label, 50);
            EXPECT_LT(w, bmp->width() - 8) << label;
            EXPECT_LE(h, c.faceHeight) << label;
        }
    }
}

// The hub puts its total count at y = button height + 10, 40 pixels above a
// LARGE button's bottom edge: the LARGE image keeps its face between clear
// bands of 30 pixels, so the count stands below the face, and the label,
// centred on the image, is centred on the face.
TEST_F(GameAssetsTest, LargeButtonFaceLeavesRoomForTheHubCount) {
    auto bmp = image(keys::BUTTON_LARGE);
    ASSERT_TRUE(bmp);
    for (int y = 0; y < bmp->height(); ++y) {
        std::uint32_t maxAlpha = 0;
        for (int x = 0; x < bmp->width(); ++x) maxAlpha = std::max(maxAlpha, alphaOf(bmp->getPixel32(x, y)));
        if (y < 30) {
            EXPECT_EQ(maxAlpha, 0u) << "row " << y;
        } else if (y >= 130) {
            EXPECT_LT(maxAlpha, 96u) << "row " << y << " (only the soft shadow)";
        } else if (y > 35 && y < 125) {
            EXPECT_EQ(maxAlpha, 255u) << "row " << y;
        }
    }
}

// A card is 230 x 230 and its SMALL button stands at y + 150, centred: it
// stays on the card.
TEST_F(GameAssetsTest, SmallButtonFitsOnACard) {
    auto bmp = image(keys::BUTTON_SMALL);
    ASSERT_TRUE(bmp);
    EXPECT_LE(bmp->width(), 230 - 10);
    EXPECT_LE(150 + bmp->height(), 230 - 2);
}

// The creator picks a part by a pixel of alpha 255 under the mouse: every
// gem and part is solid inside, and a gem's middle is solid.
TEST_F(GameAssetsTest, GemsAndPartsArePickableByOpaquePixels) {
    for (const char* id : keys::GEMS) {
        auto bmp = image(id);
        ASSERT_TRUE(bmp) << id;
        EXPECT_EQ(alphaOf(bmp->getPixel32(bmp->width() / 2, bmp->height() / 2 + 8)), 255u) << id;
        const double visible = fraction(*bmp, [](std::uint32_t p) { return alphaOf(p) > 0; });
        EXPECT_GT(fraction(*bmp, opaque) / visible, 0.9) << id;
    }
    for (const char* id : keys::PARTS) {
        auto bmp = image(id);
        ASSERT_TRUE(bmp) << id;
        EXPECT_GT(fraction(*bmp, opaque), 0.12) << id;
        // Nothing is faintly drawn: a pixel is either clear, solid or an edge.
        EXPECT_LT(fraction(*bmp, [](std::uint32_t p) { return alphaOf(p) > 0 && alphaOf(p) < 255; }), 0.12) << id;
    }
}

// The body and the gems are tinted by multiplying: inside their outlines
// they are light greys, so a tint shows as its own colour.
TEST_F(GameAssetsTest, BodyAndGemsAreLightNeutralForTinting) {
    std::vector<const char*> ids(keys::GEMS.begin(), keys::GEMS.end());
    ids.push_back(keys::QUORLET_BODY);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto bmp = image(id);
        ASSERT_TRUE(bmp);
        // Lines are the dark pixels; everything else solid is the surface.
        auto line = [](std::uint32_t p) { return std::max({red(p), green(p), blue(p)}) < 0x80; };
        const double surface = fraction(*bmp, [&](std::uint32_t p) { return opaque(p) && !line(p); });
        const double lightSurface = fraction(*bmp, [&](std::uint32_t p) { return opaque(p) && light(p, 0xB8); });
        const double lightNeutral =
            fraction(*bmp, [&](std::uint32_t p) { return opaque(p) && light(p, 0xB8) && neutral(p); });
        EXPECT_GT(lightSurface / surface, 0.85);
        // Only the edges against the lines have a colour cast.
        EXPECT_GT(lightNeutral / lightSurface, 0.9);
    }
    auto body = image(keys::QUORLET_BODY);
    ASSERT_TRUE(body);
    const std::uint32_t belly = body->getPixel32(210, 250);
    EXPECT_TRUE(opaque(belly) && neutral(belly) && light(belly, 250)) << std::hex << belly;
}

TEST_F(GameAssetsTest, CursorsHaveTheirHotSpotAtTheTopLeft) {
    auto pointer = image(keys::CURSOR_POINTER);
    ASSERT_TRUE(pointer);
    EXPECT_GT(alphaOf(pointer->getPixel32(2, 2)), 0x80u);
    EXPECT_EQ(alphaOf(pointer->getPixel32(pointer->width() - 1, 0)), 0u);
    EXPECT_EQ(alphaOf(pointer->getPixel32(0, pointer->height() - 1)), 0u);
    // The grab hand begins near the hot spot.
    auto grab = image(keys::CURSOR_GRAB);
    ASSERT_TRUE(grab);
    bool nearHotSpot = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) nearHotSpot = nearHotSpot || opaque(grab->getPixel32(x, y));
    EXPECT_TRUE(nearHotSpot);
}

// A part's handles are grabbed by their rectangles; they are solid discs.
TEST_F(GameAssetsTest, HandlesAreSolidDiscs) {
    for (const char* id : {keys::HANDLE_ROTATE, keys::HANDLE_SCALE}) {
        auto bmp = image(id);
        ASSERT_TRUE(bmp) << id;
        EXPECT_EQ(alphaOf(bmp->getPixel32(22, 22)), 255u) << id;
        EXPECT_EQ(alphaOf(bmp->getPixel32(0, 0)), 0u) << id;
    }
}

// A locked item shows its area icon and cost in the bottom quarter of its
// square (y 93 to 117 of 128): the lock leaves that band to them.
TEST_F(GameAssetsTest, LockLeavesTheBottomBandToTheCost) {
    auto bmp = image(keys::LOCKED);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(alphaOf(bmp->getPixel32(64, 70)), 255u);
    for (int y = 93; y < 119; ++y)
        for (int x = 20; x < 108; ++x) ASSERT_LT(alphaOf(bmp->getPixel32(x, y)), 200u) << x << "," << y;
}

// The preloader's gem: opaque body colour around the gem, five clear facets
// and black lines between them.
TEST_F(GameAssetsTest, PreloaderGemMaskShowsTheBarThroughItsFacets) {
    auto bmp = image(keys::PRELOADER_GEM_MASK);
    ASSERT_TRUE(bmp);
    for (auto [x, y] : {std::pair{0, 0}, {232, 0}, {0, 276}, {232, 276}, {30, 40}, {200, 240}})
        EXPECT_EQ(bmp->getPixel32(x, y), 0xFFCBBFD2u) << x << "," << y;
    // Inside each facet: the inner diamond and the four between it and the outline.
    for (auto [x, y] : {std::pair{116, 138}, {150, 92}, {82, 92}, {82, 184}, {150, 184}})
        EXPECT_EQ(alphaOf(bmp->getPixel32(x, y)), 0u) << x << "," << y;
    // The lines: the outline at the top corner, the spokes, the inner diamond.
    for (auto [x, y] : {std::pair{116, 12}, {116, 50}, {40, 138}, {116, 86}})
        EXPECT_EQ(bmp->getPixel32(x, y), 0xFF000000u) << x << "," << y;
}

TEST_F(GameAssetsTest, BackdropTileIsSeamless) {
    auto bmp = image(keys::CREATE_BG);
    ASSERT_TRUE(bmp);
    const int w = bmp->width(), h = bmp->height();
    auto close = [](std::uint32_t a, std::uint32_t b) {
        return std::abs(int(red(a)) - int(red(b))) <= 40 && std::abs(int(green(a)) - int(green(b))) <= 40 &&
               std::abs(int(blue(a)) - int(blue(b))) <= 40;
    };
    for (int i = 0; i < h; ++i) EXPECT_TRUE(close(bmp->getPixel32(0, i), bmp->getPixel32(w - 1, i))) << "row " << i;
    for (int i = 0; i < w; ++i) EXPECT_TRUE(close(bmp->getPixel32(i, 0), bmp->getPixel32(i, h - 1))) << "col " << i;
    EXPECT_EQ(fraction(*bmp, opaque), 1.0);
}

// The hub's count texts ("Loading Quorlets" first) span their picture's
// width on one line; neighbouring pictures with their 20-pixel outlines do
// not touch (centres 384 pixels apart).
TEST_F(GameAssetsTest, LocationPicturesHoldTheirCountOnOneLine) {
    for (const char* id : {keys::LOCATION_OFFICE, keys::LOCATION_KITCHEN, keys::LOCATION_MINE}) {
        auto bmp = image(id);
        ASSERT_TRUE(bmp) << id;
        EXPECT_GT(bmp->width(), textSize("Loading Quorlets", 50).first) << id;
        EXPECT_LT(bmp->width() + 2 * 20, 0.3 * kGameW) << id;
        EXPECT_LT(bmp->height(), 930 - 120) << id;
    }
}

TEST_F(GameAssetsTest, SoundsAreShortAndMusicLoopsRunSeamlessly) {
    for (const char* id : {keys::SOUND_BUTTON, keys::SOUND_COMPONENT_PICK, keys::SOUND_COMPONENT_PLACE,
                           keys::SOUND_COMPONENT_TYPE_CHANGE, keys::SOUND_COMPONENT_UNLOCK}) {
        auto sound = platform::Assets::getSound(id);
        ASSERT_TRUE(sound) << id;
        EXPECT_GE(sound->length(), 60) << id;
        EXPECT_LE(sound->length(), 2000) << id;
    }
    for (const char* id : {keys::MUSIC_HUB, keys::MUSIC_CREATOR}) {
        SCOPED_TRACE(id);
        auto bytes = platform::Assets::getBytes(id);
        ASSERT_TRUE(bytes);
        auto pcm = platform::OggStream::decodeAll(std::make_shared<const std::vector<std::uint8_t>>(*bytes));
        ASSERT_TRUE(pcm);
        const auto& s = pcm->samples;
        const std::int64_t frames = pcm->frames();
        EXPECT_GE(frames, 20LL * pcm->sampleRate);
        EXPECT_LE(frames, 60LL * pcm->sampleRate);
        for (int ch = 0; ch < 2; ++ch) {
            double sum = 0, peak = 0;
            for (std::int64_t i = 1; i < frames; ++i) {
                sum += std::fabs(s[2 * i + ch] - s[2 * (i - 1) + ch]);
                peak = std::max(peak, double(std::fabs(s[2 * i + ch])));
            }
            const double meanStep = sum / double(frames - 1);
            const double seam = std::fabs(s[ch] - s[2 * (frames - 1) + ch]);
            EXPECT_LT(seam, 3 * meanStep) << "channel " << ch;
            EXPECT_LT(peak, 0.95) << "channel " << ch;
            EXPECT_GT(peak, 0.3) << "channel " << ch;
        }
    }
}
