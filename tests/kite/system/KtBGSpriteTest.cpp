/*
 * Checks the background that a substate draws behind its members when quads are in use. Substates
 * are built, recoloured, drawn and destroyed, and the draw calls recorded by the cameras are
 * compared with the expected matrices and order.
 */
#include "../SpriteTestSupport.h"

#include "kite/KtSubState.h"
#include "kite/system/KtBGSprite.h"

#include <gtest/gtest.h>

using namespace kite;

class KtBGSpriteTest : public sprite_test::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Quads go on after the base set-up; the blitting test at the end switches them off again
        // for itself.
        useQuads();
    }
};

TEST_F(KtBGSpriteTest, EachSubstateOwnsItsBackgroundPixel) {
    auto a = make<KtSubState>(0xFF112233u);
    auto b = make<KtSubState>(0xFF445566u);
    ASSERT_TRUE(a->_bgSprite);
    ASSERT_TRUE(b->_bgSprite);
    // Separate keys mean separate graphics, so recolouring a below cannot repaint b.
    EXPECT_NE(a->_bgSprite->get_graphic()->key, b->_bgSprite->get_graphic()->key);
    EXPECT_EQ(a->_bgSprite->get_graphic()->key.value_or("").rfind("bg_graphic_", 0), 0u);
    EXPECT_EQ(a->_bgSprite->get_pixels()->getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(b->_bgSprite->get_pixels()->getPixel32(0, 0), 0xFF445566u);
    a->set_bgColor(0xFF00FF00u);
    EXPECT_EQ(a->_bgSprite->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b->_bgSprite->get_pixels()->getPixel32(0, 0), 0xFF445566u);
    EXPECT_EQ(a->_bgSprite->scrollFactor->get_x(), 0);
    EXPECT_EQ(a->_bgSprite->scrollFactor->get_y(), 0);
    a->destroy();
    EXPECT_FALSE(a->_bgSprite);
}

TEST_F(KtBGSpriteTest, BackgroundIsThePixelScaledToEachVisibleView) {
    auto wide = addCamera(make<sprite_test::RecordingCamera>(0, 0, 1920, 1080));
    auto hidden = addCamera(make<sprite_test::RecordingCamera>(0, 0, 50, 50));
    hidden->set_visible(false);
    auto bg = make<KtBGSprite>();
    bg->set_alpha(0);  // no alpha test
    bg->set_alpha(1);
    bg->draw();
    ASSERT_EQ(wide->calls.size(), 1u);
    const auto& call = wide->calls[0];
    EXPECT_EQ(call.frame, bg->get_frame());
    EXPECT_FALSE(call.pixels);
    EXPECT_FALSE(call.blend);
    EXPECT_FALSE(call.smoothing);
    // The source is a single pixel, so the scale equals the view size: 1 by 1 becomes 1920 by
    // 1080.
    EXPECT_DOUBLE_EQ(call.matrix.a, 1920);
    EXPECT_DOUBLE_EQ(call.matrix.d, 1080);
    EXPECT_DOUBLE_EQ(call.matrix.b, 0);
    EXPECT_DOUBLE_EQ(call.matrix.c, 0);
    EXPECT_DOUBLE_EQ(call.matrix.tx, 0);
    EXPECT_DOUBLE_EQ(call.matrix.ty, 0);
    EXPECT_TRUE(hidden->calls.empty());
    ASSERT_EQ(recorder->calls.size(), 1u);
    // The fixture's own camera gets one call too, scaled to its width of 100.
    EXPECT_DOUBLE_EQ(recorder->calls[0].matrix.a, 100);
}

TEST_F(KtBGSpriteTest, SubstateDrawsItsBackgroundBeforeItsMembers) {
    auto sub = make<KtSubState>(0x80000000u);
    auto member = make<KtSprite>(10, 10);
    member->makeGraphic(4, 4);
    sub->add(member);
    sub->draw();
    ASSERT_EQ(recorder->calls.size(), 2u);
    // The background has to be call 0, otherwise it would paint over the member.
    EXPECT_EQ(recorder->calls[0].frame, sub->_bgSprite->get_frame());
    EXPECT_EQ(recorder->calls[1].frame->parent.lock(), member->get_graphic());
}

TEST_F(KtBGSpriteTest, BlittingSubstateHasNoBackgroundSprite) {
    // The flags change before the substate is made, because the sprite is expected to be missing
    // right after construction.
    KtG::renderTile = false;
    KtG::renderBlit = true;
    auto sub = make<KtSubState>(0x80000000u);
    EXPECT_FALSE(sub->_bgSprite);
    EXPECT_EQ(sub->get_bgColor(), 0x80000000u);
}
