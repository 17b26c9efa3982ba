/*
 * Checks the life of pooled points and the callbacks of KtCallbackPoint. A point is taken with
 * get() or weak() and goes back with put(); a weak one is also given back by the method it is
 * passed to, while a plain one stays with its caller. The pool is shared by all tests, so counts
 * are compared with a value read beforehand, and points taken are returned at the end. Callback
 * points stay outside the pool and report each change through their setters.
 */
#include "kite/math/KtPoint.h"

#include "kite/math/KtCallbackPoint.h"
#include "kite/util/KtDestroyUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using kite::KtCallbackPoint;
using kite::KtPoint;

TEST(KtPoint, GetAndSetDefaultToOrigin) {
    KtPoint* p = KtPoint::get();
    EXPECT_EQ(p->get_x(), 0);
    EXPECT_EQ(p->get_y(), 0);
    p->set(3, 4);
    p->set();
    EXPECT_EQ(p->get_x(), 0);
    EXPECT_EQ(p->get_y(), 0);
    EXPECT_FALSE(p->inPool());
    EXPECT_FALSE(p->isWeak());
    p->put();
}

// The inPool flag makes the second put() do nothing. Without it the same point could be handed out
// to two callers.
TEST(KtPoint, PutTwiceEntersThePoolOnce) {
    KtPoint* p = KtPoint::get(1, 2);
    size_t before = KtPoint::pool().count();
    p->put();
    p->put();
    EXPECT_TRUE(p->inPool());
    EXPECT_EQ(KtPoint::pool().count(), before + 1);
    EXPECT_EQ(KtPoint::get(), p);  // last in, first out
    EXPECT_FALSE(p->inPool());
    p->put();
}

TEST(KtPoint, WeakArgumentIsGivenBackAndPlainOneStaysInUse) {
    KtPoint* origin = KtPoint::get(0, 0);
    KtPoint* temp = KtPoint::weak(3, 4);
    EXPECT_TRUE(temp->isWeak());
    // distanceTo gives the weak point back itself, so temp must not be used as a point after this
    // call. The distance is the root of 9 + 16, which is 5.
    EXPECT_EQ(origin->distanceTo(temp), 5);
    EXPECT_TRUE(temp->inPool());
    EXPECT_FALSE(temp->isWeak());

    KtPoint* kept = KtPoint::get(3, 4);
    EXPECT_EQ(origin->distanceTo(kept), 5);
    EXPECT_FALSE(kept->inPool());
    kept->put();
    origin->put();
}

// putWeak() acts on weak points alone, so a method can call it on any argument without taking a
// point its caller still owns.
TEST(KtPoint, PutWeakLeavesPlainPointsAlone) {
    KtPoint* p = KtPoint::get();
    p->putWeak();
    EXPECT_FALSE(p->inPool());
    p->put();
}

TEST(KtPoint, RadiansAndPolar) {
    struct Case {
        double x, y, radians;
    } cases[] = {{0, 0, 0}, {0, 1, std::numbers::pi / 2}, {-1, 0, std::numbers::pi}};
    for (const auto& c : cases) {
        KtPoint p(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.get_radians(), c.radians);
    }
    KtPoint p;
    p.setPolarRadians(2, 0);
    EXPECT_EQ(p.get_x(), 2);
    EXPECT_EQ(p.get_y(), 0);
}

// The flag is set, but the pool doesn't keep the address: this point lives on the stack and would
// dangle there after the test.
TEST(KtPoint, DirectlyBuiltPointIsNotTakenIntoThePool) {
    KtPoint local(1, 1);
    size_t before = KtPoint::pool().count();
    local.put();
    EXPECT_TRUE(local.inPool());
    EXPECT_EQ(KtPoint::pool().count(), before);
}

TEST(KtPoint, NoLeakAcrossTakeAndGiveBack) {
    size_t before = KtPoint::pool().inUse();
    for (int i = 0; i < 10; ++i) KtPoint::weak(i, i)->putWeak();
    EXPECT_EQ(KtPoint::pool().inUse(), before);
}

// One set() calls the function for x, for y and then for both, and the third call sees both new
// values. set_x() adds a single call, which makes 4.
TEST(KtCallbackPoint, OneFunctionServesAllThreeAndSeesTheNewValues) {
    int calls = 0;
    double thirdX = 0, thirdY = 0;
    KtCallbackPoint p([&](KtPoint* point) {
        ++calls;
        if (calls == 3) {
            thirdX = point->get_x();
            thirdY = point->get_y();
        }
    });
    p.set(1, 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(thirdX, 1);
    EXPECT_EQ(thirdY, 2);
    p.set_x(5);
    EXPECT_EQ(calls, 4);
}

TEST(KtCallbackPoint, OrderOfCallbacksForOneSet) {
    std::string order;
    KtCallbackPoint p([&](KtPoint*) { order += "x"; }, [&](KtPoint*) { order += "y"; },
                      [&](KtPoint*) { order += "xy"; });
    // The x callback comes first, then y, then the joint one: "x" + "y" + "xy".
    p.set(1, 2);
    EXPECT_EQ(order, "xyxy");
}

// Neither put() nor KtDestroyUtil::put marks or pools a callback point. After destroy() it still
// stores values but calls nothing.
TEST(KtCallbackPoint, NeverPooledAndSilentAfterDestroy) {
    int calls = 0;
    KtCallbackPoint p([&](KtPoint*) { ++calls; });
    size_t before = KtPoint::pool().count();
    p.put();
    kite::KtDestroyUtil::put(&p);
    EXPECT_FALSE(p.inPool());
    EXPECT_EQ(KtPoint::pool().count(), before);
    p.destroy();
    p.set(3, 3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p.get_x(), 3);
}

// The three calls show that copying runs the same path as set(), so listeners hear of copied
// values too.
TEST(KtPoint, CopyFromGoesThroughTheSetters) {
    int calls = 0;
    KtCallbackPoint target([&](KtPoint*) { ++calls; });
    KtPoint source(7, 8);
    target.copyFrom(source);
    EXPECT_EQ(target.get_x(), 7);
    EXPECT_EQ(target.get_y(), 8);
    EXPECT_EQ(calls, 3);
}
