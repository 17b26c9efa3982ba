/*
 * Follows a graphic through its life: how its key is formed and shared, how use counts and reloads
 * affect it, and what its destruction releases. The fixture supplies the images, the cache and the
 * captured log lines. A typical test adds an image, requests it through a static maker and then
 * checks the cache or asks again to see whether the same object comes back. Equal keys lead to one
 * shared graphic, while a unique request gets a numbered key once the plain one is taken.
 * Destroying a graphic also ends the frame collections built on it.
 */
#include "GraphicsTestSupport.h"

#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using namespace kite;
using graphics_test::GraphicsTest;

namespace {
// The message without its level; the expectations below put "[ERROR] " in front, as the log sink
// receives it.
const std::string kMissing = "Could not find a BitmapData asset with ID 'nope.png'.";
}

class KtGraphicTest : public GraphicsTest {};

TEST_F(KtGraphicTest, SameAssetTwiceIsOneGraphic) {
    addImage("a.png", 4, 3, 0xFF112233);
    auto first = KtGraphic::fromAssetKey("a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, KtGraphic::fromAssetKey("a.png"));
    EXPECT_EQ(first->key, "a.png");
    EXPECT_EQ(first->assetsKey, "a.png");
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->height, 3);
    EXPECT_EQ(first->get_bitmap()->getPixel32(1, 1), 0xFF112233u);
    EXPECT_EQ(cache().get("a.png"), first);
}

TEST_F(KtGraphicTest, UniqueLoadsCopyThePixelsUnderNumberedKeys) {
    addImage("a.png", 2, 2, 0xFFFF0000);
    // Nobody holds "a.png" yet: the first unique load takes the bare id.
    auto u0 = KtGraphic::fromAssetKey("a.png", true);
    EXPECT_EQ(u0->key, "a.png");
    auto u1 = KtGraphic::fromAssetKey("a.png", true);
    EXPECT_NE(u0, u1);
    // The plain key is now taken, so the second unique load appends the first free number to it.
    EXPECT_EQ(u1->key, "a.png1");
    EXPECT_TRUE(u1->unique);
    EXPECT_NE(u0->get_bitmap(), u1->get_bitmap());
}

TEST_F(KtGraphicTest, UncachedLoadHasNoKeyAndIsNotShared) {
    addImage("a.png", 2, 2, 0xFFFF0000);
    // The last argument turns caching off: the graphic gets no key, and a later cached request
    // cannot find it.
    auto loose = KtGraphic::fromAssetKey("a.png", false, std::nullopt, false);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->key);
    EXPECT_FALSE(loose->assetsKey);
    EXPECT_EQ(cache().size(), 0u);
    auto cached = KtGraphic::fromAssetKey("a.png");
    EXPECT_NE(loose, cached);
    // The cache never held this graphic, so the test has to destroy it itself.
    loose->destroy();
}

// Every screen that shows it asks again: the line comes once in the run,
// cached or not, and again after the statics are reset (a new run).
TEST_F(KtGraphicTest, AMissingAssetAskedForAgainIsSaidOncePerRun) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(KtGraphic::fromAssetKey("nope.png"), nullptr);
        EXPECT_EQ(KtGraphic::fromAssetKey("nope.png", false, std::nullopt, false), nullptr);
    }
    EXPECT_EQ(logged, std::vector<std::string>{"[ERROR] " + kMissing});
    kite::resetStatics();
    // The reset also affects the log, so the sink is installed again; without it the next message
    // would not reach logged.
    kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
    logged.clear();
    EXPECT_EQ(KtGraphic::fromAssetKey("nope.png"), nullptr);
    EXPECT_EQ(logged, std::vector<std::string>{"[ERROR] " + kMissing});
}

TEST_F(KtGraphicTest, MissingAssetLogsOnceAndGivesNull) {
    EXPECT_EQ(KtGraphic::fromAssetKey("nope.png"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "[ERROR] " + kMissing);
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(KtGraphicTest, BitmapKeysArePixelsThenNumbered) {
    auto g0 = KtGraphic::fromBitmapData(platform::BitmapData::create(2, 2));
    auto g1 = KtGraphic::fromBitmapData(platform::BitmapData::create(2, 2));
    auto g2 = KtGraphic::fromBitmapData(platform::BitmapData::create(2, 2));
    // Bitmaps that come from no asset share the base key "pixels", and later ones are told apart
    // by a number.
    EXPECT_EQ(g0->key, "pixels");
    EXPECT_EQ(g1->key, "pixels1");
    EXPECT_EQ(g2->key, "pixels2");
}

TEST_F(KtGraphicTest, CachedBitmapYieldsItsGraphicAndUniqueCopyKeepsItsSource) {
    addImage("a.png", 2, 2, 0xFF00FF00);
    auto g = KtGraphic::fromAssetKey("a.png");
    // The bitmap already belongs to a cached graphic, so that graphic is returned instead of a
    // second one wrapping the same pixels.
    EXPECT_EQ(KtGraphic::fromBitmapData(g->get_bitmap()), g);
    auto copy = KtGraphic::fromBitmapData(g->get_bitmap(), true);
    EXPECT_NE(copy, g);
    EXPECT_NE(copy->get_bitmap(), g->get_bitmap());
    // The unique copy still remembers the asset it came from, and its key is numbered from that
    // asset's key rather than from "pixels".
    EXPECT_EQ(copy->assetsKey, "a.png");
    EXPECT_EQ(copy->key, "a.png1");
}

TEST_F(KtGraphicTest, PlainColourKeys) {
    struct Case { int32_t w, h; uint32_t color; const char* key; };
    // The colour in the key is written as a signed 32-bit decimal. 0xFF000000 is 4278190080
    // unsigned, and taking away 4294967296 gives -16777216; 0x7F00FF00 has its top bit clear and
    // so stays positive.
    for (Case c : {Case{16, 16, 0xFFFFFFFF, "16x16:-1"}, Case{10, 20, 0xFF000000, "10x20:-16777216"},
                   Case{3, 1, 0x7F00FF00, "3x1:2130771712"}}) {
        auto g = KtGraphic::fromRectangle(c.w, c.h, c.color);
        EXPECT_EQ(g->key, c.key);
        EXPECT_EQ(KtGraphic::fromRectangle(c.w, c.h, c.color), g);
        EXPECT_EQ(g->get_bitmap()->getPixel32(0, 0), c.color);
    }
    auto u = KtGraphic::fromRectangle(10, 20, 0xFF000000, true);
    // The appended number follows the colour directly, giving "10x20:-167772161". The graphic's
    // own unique flag stays false although a unique key was asked for.
    EXPECT_EQ(u->key, "10x20:-16777216" + std::to_string(1));
    EXPECT_FALSE(u->unique);
}

TEST_F(KtGraphicTest, FromGraphicSharesUnlessUnique) {
    auto g = KtGraphic::fromRectangle(2, 2, 0xFF0000FF);
    EXPECT_EQ(KtGraphic::fromGraphic(g), g);
    EXPECT_EQ(KtGraphic::fromGraphic(g, false), g);
    auto u = KtGraphic::fromGraphic(g, true);
    EXPECT_NE(u, g);
    EXPECT_TRUE(u->unique);
    // A unique copy is cached too, under its own key, so it can be found there like a shared one.
    EXPECT_EQ(cache().get(*u->key), u);
    EXPECT_NE(u->get_bitmap(), g->get_bitmap());
}

TEST_F(KtGraphicTest, FromClassKeysByClassNameAndMakesOnce) {
    int made = 0;
    KtBitmapDataClass cls{"game.images.Dot", [&made] {
                              ++made;
                              return platform::BitmapData::create(3, 3, true, 0xFFFFFFFF);
                          }};
    auto g = KtGraphic::fromClass(cls);
    EXPECT_EQ(g->key, "game.images.Dot");
    // The second request is answered by class name from the cache, so the maker is not run again
    // and made stays at 1.
    EXPECT_EQ(KtGraphic::fromClass(cls), g);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(g->assetsClass);
    EXPECT_EQ(g->assetsClass->fullName, "game.images.Dot");
}

TEST_F(KtGraphicTest, UseCountRule) {
    struct Case { bool persist; bool destroyOnNoUse; bool dropped; };
    // Only the pair persist off and destroyOnNoUse on lets the graphic go when its count returns
    // to zero.
    for (Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        auto g = KtGraphic::fromRectangle(5, 5, 0xFF000000, false, std::string("k"));
        // The use is counted before the flag is set, because turning destroyOnNoUse on for an
        // unused graphic would drop it at once, ahead of the decrement being tested.
        g->incrementUseCount();
        g->persist = c.persist;
        g->set_destroyOnNoUse(c.destroyOnNoUse);
        ASSERT_EQ(cache().get("k"), g);
        g->decrementUseCount();
        EXPECT_EQ(cache().get("k") == nullptr, c.dropped);
        EXPECT_EQ(g->destroyed(), c.dropped);
        // Frees the key "k"; a graphic that survived its case would otherwise be there for the
        // next one.
        cache().reset();
    }
}

TEST_F(KtGraphicTest, TurningDestroyOnNoUseOnDropsAnUnshownGraphic) {
    auto g = KtGraphic::fromRectangle(5, 5, 0xFF000000);
    EXPECT_FALSE(g->destroyed()); // a fresh graphic is not affected by its default
    // Switched off first so that the later call really turns the flag on. That call, and not a use
    // count going down, is what drops the graphic.
    g->set_destroyOnNoUse(false);
    EXPECT_FALSE(g->destroyed());
    g->set_destroyOnNoUse(true);
    EXPECT_TRUE(g->destroyed());
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(KtGraphicTest, ImageFrameIsMadeOnceAndDroppedByDestroy) {
    auto g = KtGraphic::fromRectangle(6, 4, 0xFF000000);
    auto f = g->get_imageFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(g->get_imageFrame(), f);
    EXPECT_EQ(f->get_frame()->get_frame()->width, 6);
    // Removal from the cache destroys the graphic, and from then on it hands out no image frame
    // instead of making a new one.
    cache().remove(g);
    EXPECT_EQ(g->get_imageFrame(), nullptr);
    // Destroyed with the graphic: its frame's pooled geometry went back.
    EXPECT_TRUE(f->destroyed());
    EXPECT_EQ(f->numFrames(), 0u);
}

TEST_F(KtGraphicTest, DestroyDisposesAndIsHarmlessTwice) {
    auto g = KtGraphic::fromRectangle(2, 2, 0xFF000000);
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(1, 1));
    // The bitmap and the tiles are held here so that their state can still be read after the
    // graphic has let go of them.
    auto bitmap = g->get_bitmap();
    g->destroy();
    EXPECT_TRUE(bitmap->disposed());
    EXPECT_FALSE(g->key);
    EXPECT_FALSE(g->shader);
    EXPECT_TRUE(g->get_frameCollections().empty());
    EXPECT_TRUE(tiles->destroyed());
    g->destroy();
    // Removing a graphic that is already destroyed, and destroying tiles that went with it, must
    // also pass without effect.
    cache().remove(g);
    EXPECT_TRUE(g->destroyed());
    tiles->destroy();
}

TEST_F(KtGraphicTest, ReloadOfAPlainColourGraphicDoesNothing) {
    auto g = KtGraphic::fromRectangle(2, 2, 0xFF000000);
    auto bitmap = g->get_bitmap();
    // A graphic made from a colour has no asset to fetch again, so it must keep the very same
    // bitmap object.
    g->onAssetsReload();
    EXPECT_EQ(g->get_bitmap(), bitmap);
}

TEST_F(KtGraphicTest, ReloadOfAVanishedAssetLogsAndKeepsTheBitmap) {
    // The image is named "nope.png" so that the message after its removal matches kMissing.
    addImage("nope.png", 2, 2, 0xFF000000);
    auto g = KtGraphic::fromAssetKey("nope.png");
    auto bitmap = g->get_bitmap();
    removeAllImages();
    logged.clear();
    g->onAssetsReload();
    // The replacement is fetched before the old bitmap is given up, so a failed fetch leaves the
    // graphic usable.
    EXPECT_EQ(g->get_bitmap(), bitmap);
    EXPECT_FALSE(bitmap->disposed());
    EXPECT_FALSE(g->isDumped);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "[ERROR] " + kMissing);
}

TEST_F(KtGraphicTest, ReloadReplacesAndReleasesTheOldBitmap) {
    addImage("a.png", 2, 2, 0xFF000000);
    auto g = KtGraphic::fromAssetKey("a.png");
    // A weak handle and a bare address watch the old bitmap without owning it. A shared pointer
    // here would keep it alive and the expiry check could not pass. The address is only compared,
    // never followed.
    std::weak_ptr<platform::BitmapData> watched = g->get_bitmap();
    platform::BitmapData* old = g->get_bitmap().get();
    removeAllImages();
    addImage("a.png", 3, 2, 0xFFFFFFFF);
    // Going through the cache passes the reload on to the graphics it holds; the width of 3 shows
    // that the size is read again from the new bitmap.
    cache().onAssetsReload();
    EXPECT_NE(g->get_bitmap().get(), old);
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(g->get_bitmap()->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(watched.expired());
}

TEST_F(KtGraphicTest, ReloadKeepsAnOldBitmapThatOthersStillHold) {
    addImage("a.png", 2, 2, 0xFF000000);
    auto g = KtGraphic::fromAssetKey("a.png");
    auto held = g->get_bitmap();
    cache().onAssetsReload();
    EXPECT_NE(g->get_bitmap(), held);
    // The test still owns a reference, so the graphic may drop the old bitmap but must not dispose
    // it.
    EXPECT_FALSE(held->disposed());
}

TEST_F(KtGraphicTest, UniqueGraphicReloadsACopy) {
    // The maker returns one static bitmap on every call, so a unique graphic has to copy it on
    // reload; otherwise it would share pixels with other users of the class.
    KtBitmapDataClass cls{"game.Shared", [] {
                              static auto shared = platform::BitmapData::create(1, 1, true, 0xFF00FF00);
                              return shared;
                          }};
    auto g = KtGraphic::fromClass(cls, true);
    auto reloaded = g->getBitmapFromSystem();
    EXPECT_NE(reloaded, cls.make());
    EXPECT_EQ(reloaded->getPixel32(0, 0), 0xFF00FF00u);
}

TEST_F(KtGraphicTest, EveryGraphicOwnsItsShader) {
    auto a = KtGraphic::fromRectangle(1, 1, 0xFF000000);
    auto b = KtGraphic::fromRectangle(2, 1, 0xFF000000);
    ASSERT_TRUE(a->shader);
    EXPECT_NE(a->shader, b->shader);
    EXPECT_TRUE(a->shader->alpha());
}

TEST_F(KtGraphicTest, DefaultPersistAppliesToNewGraphics) {
    // The default is copied into the graphic when it is made, so it can be put back straight away.
    // It is static and would otherwise carry over into later tests.
    KtGraphic::defaultPersist = true;
    auto g = KtGraphic::fromRectangle(1, 1, 0xFF000000);
    KtGraphic::defaultPersist = false;
    EXPECT_TRUE(g->persist);
    // Nothing uses the graphic, so its persist flag is what keeps it in the cache here.
    cache().clearCache();
    EXPECT_EQ(cache().get(*g->key), g);
}
