/*
 * Checks the geometry of KtRect together with its pool rules. Rotation and intersection write into
 * a result rectangle if one is passed and otherwise hand out one that the caller puts back.
 * Arguments obtained through weak() are put back by the called method, while those from get() stay
 * with the caller.
 */
#include "kite/math/KtRect.h"

#include "kite/math/KtPoint.h"

#include <gtest/gtest.h>

using kite::KtPoint;
using kite::KtRect;

namespace {

// The tolerance absorbs the rounding of sine and cosine. The rectangle is only read, so the caller
// still has to put a pooled one back.
void expectRectIs(const KtRect* r, double x, double y, double w, double h) {
    EXPECT_NEAR(r->x, x, 1e-9);
    EXPECT_NEAR(r->y, y, 1e-9);
    EXPECT_NEAR(r->width, w, 1e-9);
    EXPECT_NEAR(r->height, h, 1e-9);
}

} // namespace

TEST(KtRect, RotatedBoundsAboutTopLeft) {
    struct Case {
        double degrees, x, y, w, h;
    } cases[] = {
        {0, 0, 0, 10, 20},     {360, 0, 0, 10, 20},  {90, -20, 0, 20, 10},
        {-90, 0, -10, 20, 10}, {180, -10, -20, 10, 20}, {-720, 0, 0, 10, 20},
    };
    // At 90 degrees a corner (x, y) goes to (-y, x): x then spans -20..0 and y spans 0..10, which
    // gives the bounds (-20, 0, 20, 10).
    KtRect rect(0, 0, 10, 20);
    for (const auto& c : cases) {
        KtRect* bounds = rect.getRotatedBounds(c.degrees);
        SCOPED_TRACE(c.degrees);
        expectRectIs(bounds, c.x, c.y, c.w, c.h);
        bounds->put();
    }
}

TEST(KtRect, RotatedBoundsAboutCentreAndIntoItself) {
    KtRect rect(0, 0, 10, 20);
    KtPoint* centre = KtPoint::get(5, 10);
    KtRect out;
    expectRectIs(rect.getRotatedBounds(180, centre, &out), 0, 0, 10, 20);
    EXPECT_FALSE(centre->inPool());  // not weak: stays the caller's
    // 45 degrees about the centre, written into the rectangle itself.
    KtRect self(0, 0, 10, 10);
    // Source and result are the same object, so the old sides must be read before they are
    // overwritten. The half diagonal is about 7.071, giving a corner at -2.071 and a side of
    // 14.142.
    KtPoint* mid = KtPoint::get(5, 5);
    self.getRotatedBounds(45, mid, &self);
    double half = 5 * std::sqrt(2.0);
    expectRectIs(&self, 5 - half, 5 - half, 2 * half, 2 * half);
    centre->put();
    mid->put();
}

TEST(KtRect, WeakOriginIsGivenBackOnEveryPath) {
    KtRect rect(0, 0, 10, 20);
    KtRect out;
    // Zero degrees, then one angle from each quadrant.
    for (double degrees : {0.0, 30.0, 120.0, 200.0, 300.0}) {
        KtPoint* origin = KtPoint::weak(1, 1);
        rect.getRotatedBounds(degrees, origin, &out);
        EXPECT_TRUE(origin->inPool()) << degrees;
    }
}

TEST(KtRect, Intersection) {
    KtRect a(0, 0, 10, 10);
    KtRect* overlap = a.intersection(KtRect::weak(5, 5, 10, 10));
    expectRectIs(overlap, 5, 5, 5, 5);
    overlap->put();

    KtRect* fresh = a.intersection(KtRect::weak(10, 0, 5, 5));  // touching
    expectRectIs(fresh, 0, 0, 0, 0);
    fresh->put();

    KtRect kept(1, 2, 3, 4);
    KtRect other(0, 10, 5, 5);  // touching below
    // Without an overlap a passed result keeps its old values, whereas a fresh one is all zeros.
    a.intersection(&other, &kept);
    expectRectIs(&kept, 1, 2, 3, 4);
}

TEST(KtRect, IntersectionGivesWeakArgumentBackOnAllPaths) {
    KtRect a(0, 0, 10, 10);
    KtRect result;
    // All three are taken before the first call, so they are distinct objects: one overlaps, one
    // lies apart in x and one in y.
    KtRect* cases[] = {KtRect::weak(5, 5, 10, 10), KtRect::weak(20, 0, 5, 5), KtRect::weak(0, 20, 5, 5)};
    for (KtRect* r : cases) {
        a.intersection(r, &result);
        EXPECT_TRUE(r->inPool());
    }
    EXPECT_FALSE(a.inPool());
}

TEST(KtRect, EmptyOrNegativeSizeNeverOverlaps) {
    KtRect big(-100, -100, 200, 200);
    KtRect shapes[] = {KtRect(0, 0, 0, 5), KtRect(0, 0, 5, 0), KtRect(0, 0, -5, 5), KtRect(0, 0, 5, -5)};
    for (auto& s : shapes) {
        KtRect result(7, 7, 7, 7);
        big.intersection(&s, &result);
        expectRectIs(&result, 7, 7, 7, 7);
        s.intersection(&big, &result);
        expectRectIs(&result, 7, 7, 7, 7);
    }
}

TEST(KtRect, PutTwiceStoresOnce) {
    KtRect* r = KtRect::get(1, 2, 3, 4);
    size_t before = KtRect::pool().count();
    r->put();
    // Stored twice, the same object could later be handed to two owners.
    r->put();
    EXPECT_EQ(KtRect::pool().count(), before + 1);
    KtRect* again = KtRect::weak();
    EXPECT_EQ(again, r);
    expectRectIs(again, 0, 0, 0, 0);
    again->put();
}
