/*
 * A flicker record holds weak references to an object and a timer plus two callbacks, and
 * destroy() clears them without calling back or touching the object.
 */
#include "kite/effects/KtFlicker.h"

#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/util/KtDestroyUtil.h"

#include <gtest/gtest.h>

using namespace kite;

namespace {

TEST(KtFlickerTest, ANewRecordIsEmptyAndDestroyIsHarmless) {
    KtFlicker flicker;
    EXPECT_EQ(flicker.object.lock(), nullptr);
    EXPECT_EQ(flicker.timer.lock(), nullptr);
    EXPECT_FALSE(flicker.completionCallback);
    EXPECT_FALSE(flicker.progressCallback);
    EXPECT_NO_THROW(flicker.destroy());
    EXPECT_STREQ(flicker.className(), "kite.effects.KtFlicker");
}

TEST(KtFlickerTest, DestroyDropsTheReferencesAndLeavesTheObjectAsItWas) {
    initStatics();
    auto object = make<KtObject>();
    // Hidden beforehand, so that a destroy() which made the object visible again would be noticed.
    object->set_visible(false);
    auto flicker = std::make_shared<KtFlicker>();
    flicker->object = object;
    int calls = 0;
    flicker->completionCallback = [&](KtFlicker&) { ++calls; };
    flicker->progressCallback = [&](KtFlicker&) { ++calls; };
    KtDestroyUtil::destroy(flicker);
    // The local pointer still keeps the object alive, so a null lock() proves the reference was
    // reset and hasn't merely expired.
    EXPECT_EQ(flicker->object.lock(), nullptr);
    EXPECT_FALSE(flicker->completionCallback);
    EXPECT_FALSE(flicker->progressCallback);
    EXPECT_FALSE(object->get_visible());
    EXPECT_TRUE(object->get_exists());
    // Both callbacks share this counter, so zero means neither ran.
    EXPECT_EQ(calls, 0);
}

} // namespace
