#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"

#include <gtest/gtest.h>

using kite::CameraFrontEnd;
using kite::KtCamera;
using kite::KtG;

namespace {

class CountingCamera : public KtCamera {
public:
    int updates = 0;
    bool destroyed = false;
    void update(double) override { ++updates; }
    void destroy() override {
        destroyed = true;
        KtCamera::destroy();
    }
};

class CameraFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        kite::initStatics();
        KtG::width = 640;
        KtG::height = 360;
    }
    void TearDown() override {
        KtG::camera = nullptr;
        KtCamera::_defaultCameras = nullptr;
        KtG::width = KtG::height = 0;
    }
};

} // namespace

TEST_F(CameraFrontEndTest, ResetDestroysEveryCameraAndMakesOneOfTheGameSize) {
    CameraFrontEnd cameras;
    auto a = cameras.add(kite::make<CountingCamera>());
    cameras.list->push_back(nullptr);
    auto b = cameras.add(kite::make<CountingCamera>(), false);
    EXPECT_EQ(b->ID, 2);
    EXPECT_EQ(cameras.defaults->size(), 1u);
    cameras.reset();
    EXPECT_TRUE(a->destroyed);
    EXPECT_TRUE(b->destroyed);
    ASSERT_EQ(cameras.list->size(), 1u);
    EXPECT_EQ(KtG::camera, cameras.list->front());
    EXPECT_EQ(KtG::camera->ID, 0);
    EXPECT_EQ(KtG::camera->width, 640);
    EXPECT_EQ(KtG::camera->height, 360);
    EXPECT_EQ(KtCamera::_defaultCameras, cameras.defaults);
    EXPECT_EQ(*cameras.defaults, *cameras.list);
}

TEST_F(CameraFrontEndTest, UpdateSkipsNullInactiveAndGoneCameras) {
    CameraFrontEnd cameras;
    auto live = cameras.add(kite::make<CountingCamera>());
    auto idle = cameras.add(kite::make<CountingCamera>());
    auto gone = cameras.add(kite::make<CountingCamera>());
    cameras.list->insert(cameras.list->begin(), nullptr);
    idle->set_active(false);
    gone->set_exists(false);
    cameras.update(0.016);
    EXPECT_EQ(live->updates, 1);
    EXPECT_EQ(idle->updates, 0);
    EXPECT_EQ(gone->updates, 0);
}

TEST_F(CameraFrontEndTest, BgColorReadsTheFirstCameraAndWritesAll) {
    CameraFrontEnd cameras;
    EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);
    cameras.reset();
    auto second = cameras.add(kite::make<KtCamera>());
    EXPECT_EQ(cameras.set_bgColor(0x80112233), 0x80112233u);
    EXPECT_EQ(KtG::camera->bgColor, 0x80112233u);
    EXPECT_EQ(second->bgColor, 0x80112233u);
    EXPECT_EQ(cameras.get_bgColor(), 0x80112233u);
}
