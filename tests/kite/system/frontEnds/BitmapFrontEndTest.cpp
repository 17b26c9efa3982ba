/*
 * Checks the graphics cache behind KtG::bitmap: how keys are made, which entries survive each way
 * of emptying it, and how graphics are found again by key, bitmap or asset id. Lifetime rests on
 * the persist flag and the use count, which clearCache, removeIfNoUse and reset weigh differently.
 * The inherited fixture supplies the cache, the test images and the captured log lines.
 */
#include "../../graphics/GraphicsTestSupport.h"

#include "kite/system/KtAssets.h"

using namespace kite;
using graphics_test::GraphicsTest;

class BitmapFrontEndTest : public GraphicsTest {};

// A free base key comes back bare and only a taken one gets a number. With pixels1 and pixels2
// handed out, hero becomes hero3 although hero1 is free.
TEST_F(BitmapFrontEndTest, UniqueKeysShareOneCounterThatNeverGoesBack) {
    EXPECT_EQ(cache().getUniqueKey(), "pixels");
    cache().create(1, 1, 0xFF000000, false, std::string("pixels"));
    EXPECT_EQ(cache().getUniqueKey(), "pixels1");
    cache().create(1, 1, 0xFF000000, false, std::string("pixels1"));
    EXPECT_EQ(cache().getUniqueKey(), "pixels2");
    cache().create(1, 1, 0xFF000000, false, std::string("hero"));
    // The counter is common to all base keys and counts every key handed out.
    EXPECT_EQ(cache().getUniqueKey(std::string("hero")), "hero3");
    cache().clearCache();
    // Needed after each emptying: a free hero would be returned without a number and show nothing
    // of the counter.
    cache().create(1, 1, 0xFF000000, false, std::string("hero"));
    EXPECT_EQ(cache().getUniqueKey(std::string("hero")), "hero4");
    cache().reset();
    cache().create(1, 1, 0xFF000000, false, std::string("hero"));
    EXPECT_EQ(cache().getUniqueKey(std::string("hero")), "hero5");
}

// The engine's cache is KtG::bitmap, made when code asks before any engine
// has made one, and never a second one beside it.
TEST_F(BitmapFrontEndTest, TheEngineCacheIsKtGsAndIsMadeWhenThereIsNone) {
    KtG::bitmap = nullptr;
    BitmapFrontEnd& made = BitmapFrontEnd::engineCache();
    EXPECT_EQ(&made, KtG::bitmap.get());
    EXPECT_EQ(&BitmapFrontEnd::engineCache(), &made);
    auto own = std::make_shared<BitmapFrontEnd>();
    // engineCache() must look at KtG::bitmap on each call. This line also lets go of the cache
    // that made refers to, so made is not used after it.
    KtG::bitmap = own;
    EXPECT_EQ(&BitmapFrontEnd::engineCache(), own.get());
}

// The second key wins over the first, and pixels stands in when both are absent. Only the unique
// flag turns the taken key into taken1; without it the key is returned as it is, even though an
// entry already has it.
TEST_F(BitmapFrontEndTest, GenerateKey) {
    cache().create(1, 1, 0xFF000000, false, std::string("taken"));
    EXPECT_EQ(cache().generateKey(std::nullopt, std::nullopt, false), "pixels");
    EXPECT_EQ(cache().generateKey(std::string("sys"), std::nullopt), "sys");
    EXPECT_EQ(cache().generateKey(std::string("sys"), std::string("taken")), "taken");
    EXPECT_EQ(cache().generateKey(std::string("sys"), std::string("taken"), true), "taken1");
}

TEST_F(BitmapFrontEndTest, ClearCacheKeepsPersistentAndShownGraphics) {
    auto persistent = cache().create(1, 1, 0xFF000000, false, std::string("p"));
    persistent->persist = true;
    auto shown = cache().create(1, 1, 0xFF000000, false, std::string("s"));
    shown->incrementUseCount();
    auto unused = cache().create(1, 1, 0xFF000000, false, std::string("u"));
    unused->set_destroyOnNoUse(false);
    auto negative = cache().create(1, 1, 0xFF000000, false, std::string("n"));
    negative->set_destroyOnNoUse(false);
    negative->decrementUseCount();

    cache().removeIfNoUse(negative); // count -1: not "no use"
    EXPECT_FALSE(negative->destroyed());

    // Stricter than removeIfNoUse, which wants a count of exactly 0: the graphic at -1 goes too,
    // and only persist or a positive count saves an entry.
    cache().clearCache();
    EXPECT_EQ(cache().get("p"), persistent);
    EXPECT_EQ(cache().get("s"), shown);
    EXPECT_FALSE(cache().checkCache("u"));
    EXPECT_TRUE(unused->destroyed());
    EXPECT_TRUE(negative->destroyed());
}

TEST_F(BitmapFrontEndTest, RemoveIfNoUse) {
    auto g = cache().create(1, 1, 0xFF000000, false, std::string("g"));
    g->persist = true;
    cache().removeIfNoUse(g);
    EXPECT_FALSE(g->destroyed());
    g->persist = false;
    g->set_destroyOnNoUse(false);
    cache().removeIfNoUse(g); // destroyOnNoUse is not consulted
    EXPECT_TRUE(g->destroyed());
    cache().removeIfNoUse(nullptr);
    cache().remove(nullptr);
}

// Unlike clearCache, reset spares neither a persistent graphic nor one in use.
TEST_F(BitmapFrontEndTest, ResetDestroysEverything) {
    auto g = cache().create(1, 1, 0xFF000000);
    g->persist = true;
    g->incrementUseCount();
    cache().reset();
    EXPECT_TRUE(g->destroyed());
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(BitmapFrontEndTest, RemoveDropsThePlatformCacheEntry) {
    addImage("a.png", 1, 1, 0xFF000000);
    platform::Assets::getBitmapData("a.png", true);
    ASSERT_TRUE(platform::Assets::cache().hasBitmapData("a.png"));
    auto g = cache().add(std::string("a.png"));
    cache().remove(g);
    EXPECT_FALSE(platform::Assets::cache().hasBitmapData("a.png"));
    EXPECT_TRUE(g->destroyed());
}

TEST_F(BitmapFrontEndTest, RemovingAStaleGraphicLeavesTheNewEntry) {
    auto old = KtGraphic::createGraphic(platform::BitmapData::create(1, 1), std::string("k"));
    // Takes over the key k while old is still alive. Removing by key alone would then drop this
    // newer graphic from the cache.
    auto replacement = KtGraphic::createGraphic(platform::BitmapData::create(1, 1), std::string("k"));
    cache().remove(old);
    EXPECT_TRUE(old->destroyed());
    EXPECT_EQ(cache().get("k"), replacement);
}

TEST_F(BitmapFrontEndTest, AddTakesGraphicsBitmapsAndIds) {
    auto g = cache().create(2, 2, 0xFF000000);
    EXPECT_EQ(cache().add(g), g);
    EXPECT_EQ(cache().add(g->get_bitmap()), g);
    EXPECT_EQ(cache().add(std::string("missing.png")), nullptr);
    EXPECT_EQ(cache().add(std::string("missing.png")), nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0], "[ERROR] Could not find a BitmapData asset with ID 'missing.png'.");
    // A null source looks for the id "null".
    logged.clear();
    EXPECT_EQ(cache().add(KtGraphicPtr()), nullptr);
    EXPECT_EQ(logged.at(0), "[ERROR] Could not find a BitmapData asset with ID 'null'.");
}

TEST_F(BitmapFrontEndTest, FindKeyForBitmapIsByIdentity) {
    auto g = cache().create(2, 2, 0xFF000000);
    EXPECT_EQ(cache().findKeyForBitmap(g->get_bitmap()), g->key);
    EXPECT_FALSE(cache().findKeyForBitmap(g->get_bitmap()->clone()));
    // One bitmap stored under two keys: the first key in map order.
    KtGraphic::createGraphic(g->get_bitmap(), std::string("0-first"));
    // The digit 0 sorts before the letters, so the later entry is found first.
    EXPECT_EQ(cache().findKeyForBitmap(g->get_bitmap()), "0-first");
}

// The ending is compared with case: a.WAV does not count as .wav and gets .ogg added.
TEST_F(BitmapFrontEndTest, SoundIdsGetTheDefaultExtension) {
    struct Case { const char* id; const char* expected; };
    for (Case c : {Case{"kite/sounds/beep", "kite/sounds/beep.ogg"}, Case{"a.wav", "a.wav"},
                   Case{"a.mp3", "a.mp3"}, Case{"a.ogg", "a.ogg"}, Case{"a.WAV", "a.WAV.ogg"}})
        EXPECT_EQ(KtAssets::getSoundId(c.id), c.expected);
}

TEST_F(BitmapFrontEndTest, OnContextReloadsOnlyDumpedGraphics) {
    addImage("a.png", 2, 2, 0xFF000000);
    auto dumped = cache().add(std::string("a.png"));
    // Passing true asks for a separate graphic from the same image; with a shared one the two
    // bitmap expectations below could not both hold.
    auto kept = cache().add(std::string("a.png"), true);
    auto before = kept->get_bitmap();
    // Only the flag is set and the bitmap stays, so the test can tell a reloaded bitmap from the
    // old one by identity.
    dumped->isDumped = true;
    auto old = dumped->get_bitmap();
    cache().onContext();
    EXPECT_FALSE(dumped->isDumped);
    EXPECT_NE(dumped->get_bitmap(), old);
    EXPECT_EQ(kept->get_bitmap(), before);
}
