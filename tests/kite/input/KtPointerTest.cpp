/*
 * Checks how KtPointer turns a canvas position into screen and world positions through a camera.
 * The fixture installs a 1920 by 1080 camera as KtG::camera, and at() feeds a canvas position in
 * and has the pointer work out its integer fields. Other tests call the getters that fill a
 * KtPoint, which keep fractions and can take a camera of their own. World is screen plus the
 * camera's scroll.
 */
#include "kite/input/KtPointer.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/math/KtPoint.h"

#include <gtest/gtest.h>

using namespace kite;

namespace {

class KtPointerTest : public ::testing::Test {
protected:
    std::shared_ptr<KtCamera> camera;
    KtPointer pointer;

    void SetUp() override {
        initStatics();
        camera = make<KtCamera>(0.0, 0.0, 1920, 1080);
        KtG::camera = camera;
    }
    // KtG::camera is global, so it is cleared here to keep this test's camera from reaching the
    // next one.
    void TearDown() override { KtG::camera = nullptr; }

    // The canvas position must be set before updatePositions(), which derives screenX, screenY, x
    // and y from it. Camera changes made after this call do not show until the next one.
    void at(int canvasX, int canvasY) {
        pointer._globalScreenX = canvasX;
        pointer._globalScreenY = canvasY;
        pointer.updatePositions();
    }
};

} // namespace

TEST_F(KtPointerTest, APlainCameraShowsTheCanvasPosition) {
    at(300, 200);
    EXPECT_EQ(pointer.screenX, 300);
    EXPECT_EQ(pointer.screenY, 200);
    EXPECT_EQ(pointer.x, 300);
    EXPECT_EQ(pointer.y, 200);
}

// Zoom is about the camera's centre: (zoom - initialZoom) * half size, plus
// the offset from the camera, over the zoom.
TEST_F(KtPointerTest, ZoomScrollAndCameraPosition) {
    struct Case {
        double camX, camY, zoom, initialZoom, scrollX, scrollY;
        int canvasX, canvasY;
        int screenX, screenY, worldX, worldY;
    } cases[] = {
        {0, 0, 2, 1, 0, 0, 0, 0, 480, 270, 480, 270},
        {0, 0, 2, 1, 0, 0, 1920, 1080, 1440, 810, 1440, 810},
        {0, 0, 2, 2, 0, 0, 100, 50, 50, 25, 50, 25},
        {0, 0, 0.5, 1, 0, 0, 100, 100, -760, -340, -760, -340},
        {0, 0, 1, 1, 40, -30, 100, 100, 100, 100, 140, 70},
        {100, 50, 1, 1, 0, 0, 150, 60, 50, 10, 50, 10},
        {0, 0, 3, 1, 0, 0, 1, 1, 640, 360, 640, 360},
    };
    // At zoom 0.5 the first term is negative: canvas x 100 gives ((0.5 - 1) * 960 + 100) / 0.5 =
    // -760. At zoom 3, canvas x 1 gives 1921 / 3 = 640.33, stored as 640. With scroll 40, screen x
    // 100 becomes world x 140.
    for (const auto& c : cases) {
        camera->x = c.camX;
        camera->y = c.camY;
        camera->zoom = c.zoom;
        camera->initialZoom = c.initialZoom;
        camera->scroll->set(c.scrollX, c.scrollY);
        at(c.canvasX, c.canvasY);
        EXPECT_EQ(pointer.screenX, c.screenX) << c.zoom << " " << c.canvasX;
        EXPECT_EQ(pointer.screenY, c.screenY) << c.zoom << " " << c.canvasY;
        EXPECT_EQ(pointer.x, c.worldX) << c.zoom << " " << c.canvasX;
        EXPECT_EQ(pointer.y, c.worldY) << c.zoom << " " << c.canvasY;
    }
}

TEST_F(KtPointerTest, PositionsTruncateTowardZero) {
    camera->scroll->set(-0.7, 0.7);
    at(0, 0);
    EXPECT_EQ(pointer.x, 0); // -0.7, not -1
    EXPECT_EQ(pointer.y, 0);
    camera->scroll->set(-1.5, 0);
    at(0, 0);
    // Rounding down would give -2 here.
    EXPECT_EQ(pointer.x, -1);
}

TEST_F(KtPointerTest, PointsAreFilledOrTakenFromThePool) {
    pointer._globalScreenX = 10;
    pointer._globalScreenY = 20;
    camera->scroll->set(5, 5);
    KtPoint* mine = KtPoint::get();
    // A point passed in is filled and returned as is; without one the getter takes a point from
    // the pool, and the caller must put() it back.
    EXPECT_EQ(pointer.getWorldPosition(nullptr, mine), mine);
    EXPECT_DOUBLE_EQ(mine->get_x(), 15);
    KtPoint* fresh = pointer.getScreenPosition();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->inPool());
    EXPECT_DOUBLE_EQ(fresh->get_y(), 20);
    fresh->put();
    mine->put();
}

TEST_F(KtPointerTest, OtherCamerasAndTheViewRectangle) {
    auto other = make<KtCamera>(200.0, 100.0, 400, 300);
    other->zoom = 2;
    other->viewMarginX = 7;
    other->viewMarginY = 3;
    pointer._globalScreenX = 300;
    pointer._globalScreenY = 200;
    KtPoint* p = pointer.getPositionInCameraView(other);
    // The view position leaves out the centre term and adds the margin: (300 - 200) / 2 + 7 = 57
    // and (200 - 100) / 2 + 3 = 53.
    EXPECT_DOUBLE_EQ(p->get_x(), 57);
    EXPECT_DOUBLE_EQ(p->get_y(), 53);
    pointer.getScreenPosition(other, p);
    EXPECT_DOUBLE_EQ(p->get_x(), (1 * 200 + 100) / 2.0);
    EXPECT_DOUBLE_EQ(p->get_y(), (1 * 150 + 100) / 2.0);
    p->put();
}

TEST_F(KtPointerTest, WithoutACameraTheCanvasIsTheView) {
    KtG::camera = nullptr;
    at(12, 34);
    EXPECT_EQ(pointer.screenX, 12);
    EXPECT_EQ(pointer.y, 34);
}
