#include "SpriteTestSupport.h"

#include "kite/animation/KtAnimationController.h"

#include <functional>
#include <vector>

using namespace kite;
using sprite_test::SpriteTest;

// With quads, a sprite asked to draw from its painted frame copy hands the
// camera a frame of that copy, whose pixels already carry the tint.
class KtSpriteFramePixelsQuadsTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        useQuads();
    }

    struct Drawn {
        uint32_t pixel = 0;
        bool withTransform = false;
        bool mirrored = false;
    };

    // Draws once: the colour of the drawn frame's pixel (x, y), whether a
    // colour transform came with it and whether the matrix mirrors.
    Drawn drawnPixel(KtSprite& s, int x, int y) {
        recorder->calls.clear();
        s.draw();
        EXPECT_EQ(recorder->calls.size(), 1u);
        if (recorder->calls.empty()) return {};
        const auto& call = recorder->calls[0];
        Drawn drawn;
        drawn.withTransform = call.transformAddress != nullptr;
        drawn.mirrored = call.matrix.a < 0 || call.matrix.d < 0;
        auto graphic = call.frame->parent.lock();
        EXPECT_EQ(graphic, s.frameGraphic()) << "drawn from the painted copy";
        if (!graphic) return drawn;
        const KtRect* region = call.frame->get_frame();
        drawn.pixel = graphic->get_bitmap()->getPixel32(static_cast<int>(region->x) + x,
                                                        static_cast<int>(region->y) + y);
        return drawn;
    }
};

// Tint and flips are applied once (in the copy, not again by the camera),
// and a change of colour, flip or frame after the copy was made is painted anew.
TEST_F(KtSpriteFramePixelsQuadsTest, TheCopyFollowsColourFlipAndFrameAndIsTintedOnce) {
    auto g = gridGraphic(8, 4, "grid");
    auto s = make<KtSprite>(10.0, 10.0);
    s->loadGraphic(g, true, 4, 4);
    s->set_color(0xFF0000);
    s->set_useFramePixels(true);
    ASSERT_TRUE(s->frameGraphic());

    struct Step {
        const char* what;
        std::function<void()> change;
        int x, y;
        uint32_t expected;
    };
    const std::vector<Step> steps = {
        {"red tint", [] {}, 3, 1, 0xFF030000},
        {"colour changed after the copy", [&] { s->set_color(0xFFFF00); }, 3, 1, 0xFF030100},
        {"mirrored after the copy", [&] { s->set_flipX(true); }, 3, 1, 0xFF000100},
        {"mirrored: the far pixel", [] {}, 0, 1, 0xFF030100},
        {"next frame, still mirrored", [&] { s->animation->set_frameIndex(1); }, 0, 2, 0xFF070200},
        {"white again", [&] {
             s->set_color(0xFFFFFF);
             s->set_flipX(false);
         },
         3, 2, gridPixel(7, 2)},
    };
    for (const Step& step : steps) {
        step.change();
        Drawn drawn = drawnPixel(*s, step.x, step.y);
        EXPECT_EQ(drawn.pixel, step.expected) << step.what;
        EXPECT_FALSE(drawn.withTransform) << step.what << ": the tint is in the pixels already";
        EXPECT_FALSE(drawn.mirrored) << step.what << ": so are the flips";
    }
    s->destroy();
}
