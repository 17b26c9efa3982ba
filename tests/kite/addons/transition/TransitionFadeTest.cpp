#include "kite/addons/transition/TransitionFade.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "support/OffscreenGame.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kite::TransitionData;
using kite::TransitionDataPtr;
using kite::TransitionFade;
using kite::TransitionStatus;
using testing_support::OffscreenGame;

namespace {

constexpr int kFadeW = 1920;
constexpr int kFadeH = 1080;

class TransitionFadeTest : public ::testing::Test {
protected:
    OffscreenGame run{kFadeW, kFadeH, "software", addon_test::emptyState};
    kite::KtPoint direction;

    TransitionDataPtr data(double dx, double dy, uint32_t color = 0xFF000000u, double duration = 0.2) {
        direction.set(dx, dy);
        return kite::make<TransitionData>("fade", color, duration, &direction);
    }
    // Steps until the effect finishes; the step count, or -1.
    int stepUntilFinished(TransitionFade& fade, int limit = 120) {
        for (int i = 1; i <= limit; ++i) {
            run.step();
            if (fade.finished) return i;
        }
        return -1;
    }
};

// One row of the tween table: what a direction tweens, from where to where
// when hiding (IN); revealing (OUT) runs the other way.
struct TweenRow {
    std::string name;
    double dx, dy;
    std::string property;
    double inFrom, inTo;
    int width, height;
};

std::vector<TweenRow> tweenRows() {
    return {
        {"plain", 0, 0, "alpha", 0, 1, kFadeW, kFadeH},
        {"right", 1, 0, "x", -2 * kFadeW, 0, 2 * kFadeW, kFadeH},
        {"rightHalf", 0.5, 0, "x", -2 * kFadeW, 0, 2 * kFadeW, kFadeH},
        {"rightThree", 3, 0, "x", -2 * kFadeW, 0, 2 * kFadeW, kFadeH},
        {"left", -1, 0, "x", kFadeW, -kFadeW, 2 * kFadeW, kFadeH},
        {"down", 0, 1, "y", -2 * kFadeH, 0, kFadeW, 2 * kFadeH},
        {"up", 0, -1, "y", kFadeH, -kFadeH, kFadeW, 2 * kFadeH},
        {"downRight", 1, 1, "x", -4800, 0, 4800, kFadeH},
        {"upRight", 1, -1, "x", -4800, 0, 4800, kFadeH},
        {"downLeft", -1, 1, "x", kFadeW, kFadeW - 4800, 4800, kFadeH},
        {"upLeft", -1, -1, "x", kFadeW, kFadeW - 4800, 4800, kFadeH},
    };
}

void PrintTo(const TweenRow& row, std::ostream* os) { *os << row.name; }

class TransitionFadeTweenTest : public TransitionFadeTest, public ::testing::WithParamInterface<TweenRow> {};

double read(kite::KtSprite& sprite, const std::string& property) { return sprite.findProperty(property).get(); }

} // namespace

TEST_P(TransitionFadeTweenTest, StartSetsTheStartValueAndTheTweenReachesTheEnd) {
    const TweenRow& row = GetParam();
    for (int status : {TransitionStatus::IN, TransitionStatus::OUT}) {
        auto fade = kite::make<TransitionFade>(data(row.dx, row.dy));
        ASSERT_TRUE(fade->back);
        EXPECT_EQ(fade->back->get_width(), row.width);
        EXPECT_EQ(fade->back->get_height(), row.height);
        fade->setStatus(TransitionStatus::FULL); // the fade's picture comes from start alone
        const double from = status == TransitionStatus::IN ? row.inFrom : row.inTo;
        const double to = status == TransitionStatus::IN ? row.inTo : row.inFrom;
        fade->start(status);
        EXPECT_EQ(read(*fade->back, row.property), from) << row.property;
        int finishedAt = -1;
        fade->finishCallback = [&] { finishedAt = run.steps(); };
        int endStep = -1;
        for (int i = 0; i < 30 && endStep < 0; ++i) {
            run.step();
            const double value = read(*fade->back, row.property);
            if (value == to) endStep = run.steps();
            else EXPECT_NE(value, from) << "moving from the first step";
        }
        ASSERT_GT(endStep, 0) << "status " << status;
        EXPECT_EQ(finishedAt, -1);
        // The finish runs one step after the tween's last.
        run.step();
        EXPECT_EQ(finishedAt, endStep + 1);
        EXPECT_TRUE(fade->finished);
        fade->destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, TransitionFadeTweenTest, ::testing::ValuesIn(tweenRows()),
                         [](const ::testing::TestParamInfo<TweenRow>& info) { return info.param.name; });

// The plain fade is a rectangle of the colour, alpha included.
TEST_F(TransitionFadeTest, PlainFadeIsARectangleOfTheColour) {
    auto fade = kite::make<TransitionFade>(data(0, 0, 0x80FF0000u));
    auto pixels = fade->back->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), kFadeW);
    EXPECT_EQ(pixels->height(), kFadeH);
    EXPECT_TRUE(testing_support::nearArgb(pixels->getPixel32(100, 100), 0x80FF0000u, 1));
    EXPECT_EQ(fade->back->get_x(), 0);
    EXPECT_EQ(fade->back->get_y(), 0);

    // Placed at the region; sized from it.
    kite::KtRect region(100.7, 50.2, 640.9, 360.5);
    auto inRegion = kite::make<TransitionFade>(
        kite::make<TransitionData>("fade", 0xFF000000u, 0.2, nullptr, std::nullopt, &region));
    EXPECT_EQ(inRegion->back->get_x(), 100.7);
    EXPECT_EQ(inRegion->back->get_y(), 50.2);
    EXPECT_EQ(inRegion->back->frameWidth, 640);
    EXPECT_EQ(inRegion->back->frameHeight, 360);
}

// Straight wipes: solid colour, then a gradient to transparent over the half
// that leads when hiding; in a graphic of their own.
TEST_F(TransitionFadeTest, StraightWipesLeadWithAGradientInAGraphicOfTheirOwn) {
    // A sprite on the cache's shared plain graphic of the wipe's size and colour.
    auto plain = kite::make<kite::KtSprite>();
    plain->makeGraphic(2 * kFadeW, 1, 0xFF0000FFu);
    auto right = kite::make<TransitionFade>(data(1, 0, 0xFF0000FFu));
    EXPECT_NE(right->back->get_graphic(), plain->get_graphic());
    EXPECT_EQ(plain->get_pixels()->getPixel32(2 * kFadeW - 1, 0), 0xFF0000FFu) << "the shared graphic is untouched";

    auto alphaAt = [](const TransitionFade& fade, int x, int y) {
        return fade.back->get_pixels()->getPixel32(x, y) >> 24;
    };
    EXPECT_EQ(alphaAt(*right, 0, 0), 0xFFu);
    EXPECT_EQ(alphaAt(*right, kFadeW - 1, 0), 0xFFu);
    EXPECT_GE(alphaAt(*right, kFadeW, 0), 0xFCu);
    EXPECT_NEAR(alphaAt(*right, kFadeW + kFadeW / 2, 0), 0x80, 3);
    EXPECT_LE(alphaAt(*right, 2 * kFadeW - 1, 0), 2u);
    EXPECT_EQ(right->back->scale->get_y(), kFadeH);

    auto left = kite::make<TransitionFade>(data(-1, 0, 0xFF0000FFu));
    EXPECT_NE(left->back->get_graphic(), right->back->get_graphic());
    EXPECT_LE(alphaAt(*left, 0, 0), 2u);
    EXPECT_EQ(alphaAt(*left, 2 * kFadeW - 1, 0), 0xFFu);

    auto down = kite::make<TransitionFade>(data(0, 1));
    EXPECT_EQ(down->back->get_pixels()->width(), 1);
    EXPECT_EQ(down->back->get_pixels()->height(), 2 * kFadeH);
    EXPECT_EQ(alphaAt(*down, 0, 0), 0xFFu);
    EXPECT_LE(alphaAt(*down, 0, 2 * kFadeH - 1), 2u);
    EXPECT_EQ(down->back->scale->get_x(), kFadeW);
    auto up = kite::make<TransitionFade>(data(0, -1));
    EXPECT_LE(alphaAt(*up, 0, 0), 2u);
    EXPECT_EQ(alphaAt(*up, 0, 2 * kFadeH - 1), 0xFFu);

    // A see-through colour makes a see-through wipe.
    auto glass = kite::make<TransitionFade>(data(1, 0, 0x60FFFFFFu));
    EXPECT_NEAR(alphaAt(*glass, 10, 0), 0x60, 1);
}

// The diagonal wipe: the engine's gradient scaled to 2.5 canvases by one,
// once, kept in the cache for the run; tinted by the colour's red, green
// and blue only, mirrored by the direction's signs.
TEST_F(TransitionFadeTest, DiagonalWipeUsesTheCachedScaledGradient) {
    auto raw = kite::KtG::bitmap->add(std::string(TransitionFade::GRADIENT_ASSET));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->width, 318);
    EXPECT_EQ(raw->height, 128);

    auto first = kite::make<TransitionFade>(data(1, 1, 0x40FF8000u));
    auto graphic = first->back->get_graphic();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->key, "kite/images/transitions/diagonal_gradient.png:1920x1080");
    EXPECT_EQ(graphic->width, 4800);
    EXPECT_EQ(graphic->height, 1080);
    EXPECT_TRUE(graphic->persist);
    EXPECT_FALSE(graphic->get_destroyOnNoUse());
    EXPECT_EQ(first->back->get_color(), 0xFF8000u);
    EXPECT_EQ(first->back->get_alpha(), 1.0) << "the colour's alpha plays no part";
    EXPECT_FALSE(first->back->get_flipX());
    EXPECT_FALSE(first->back->get_flipY());
    // Opaque on the left, clear on the right; the band leans: the opaque part
    // reaches further right at the top than at the bottom.
    auto pixels = graphic->get_bitmap();
    EXPECT_EQ(pixels->getPixel32(0, 0) >> 24, 0xFFu);
    EXPECT_EQ(pixels->getPixel32(0, kFadeH - 1) >> 24, 0xFFu);
    EXPECT_LE(pixels->getPixel32(4799, 0) >> 24, 8u) << "the top row's band ends at the image's edge";
    EXPECT_EQ(pixels->getPixel32(4799, kFadeH - 1) >> 24, 0u);
    EXPECT_EQ(pixels->getPixel32(3000, 0) >> 24, 0xFFu);
    EXPECT_EQ(pixels->getPixel32(3000, kFadeH - 1) >> 24, 0u);

    auto second = kite::make<TransitionFade>(data(-1, -1));
    EXPECT_EQ(second->back->get_graphic(), graphic);
    EXPECT_TRUE(second->back->get_flipX());
    EXPECT_TRUE(second->back->get_flipY());
    first->destroy();
    second->destroy();
    kite::KtG::bitmap->clearCache();
    EXPECT_EQ(kite::KtG::bitmap->get("kite/images/transitions/diagonal_gradient.png:1920x1080"), graphic);
}

// A duration of 0: the end value is written at the first update and the
// finish still comes one step later.
TEST_F(TransitionFadeTest, ZeroDurationEndsAtTheFirstUpdateAndFinishesTheStepAfter) {
    for (double duration : {0.0, -1.0, std::nan("")}) {
        auto fade = kite::make<TransitionFade>(data(0, 0, 0xFF000000u, duration));
        fade->start(TransitionStatus::IN);
        EXPECT_EQ(fade->back->get_alpha(), 0);
        run.step();
        EXPECT_EQ(fade->back->get_alpha(), 1);
        EXPECT_FALSE(fade->finished);
        run.step();
        EXPECT_TRUE(fade->finished) << duration;
    }
}

// Two fades from one record share its tween options; each start puts its own
// completion there, and each fade still ends once, on its own.
TEST_F(TransitionFadeTest, FadesOfOneRecordShareItsTweenOptions) {
    auto shared = data(0, 0);
    shared->tweenOptions->ease = [](double t) { return t * t; };
    auto a = kite::make<TransitionFade>(shared);
    auto b = kite::make<TransitionFade>(shared);
    int aCalls = 0, bCalls = 0;
    a->finishCallback = [&] { ++aCalls; };
    b->finishCallback = [&] { ++bCalls; };
    a->start(TransitionStatus::IN);
    run.step(3);
    const double eased = a->back->get_alpha();
    EXPECT_NEAR(eased, std::pow(3.0 / 60 / 0.2, 2), 1e-6) << "the record's ease applies";
    b->start(TransitionStatus::IN);
    EXPECT_TRUE(shared->tweenOptions->onComplete);
    run.step(20);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 1);
}

// Destroyed while it runs: its tween is cancelled and nothing writes to the
// sprite or calls back afterwards.
TEST_F(TransitionFadeTest, DestroyingAFadeCancelsItsTween) {
    auto fade = kite::make<TransitionFade>(data(1, 0));
    int calls = 0;
    fade->finishCallback = [&] { ++calls; };
    fade->start(TransitionStatus::IN);
    run.step(3);
    auto back = fade->back;
    const double x = back->get_x();
    const auto tweens = kite::KtTween::globalManager->_tweens.size();
    fade->destroy();
    EXPECT_EQ(fade->back, nullptr);
    EXPECT_EQ(kite::KtTween::globalManager->_tweens.size(), tweens - 1);
    run.step(30);
    EXPECT_EQ(back->get_x(), x);
    EXPECT_EQ(calls, 0);
}
