#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "platform/app/PlatformStatics.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace camera_test {

// Fresh engine statics for a 1920 x 1080 game shown at the scale mode's
// scale (sx, sy), drawing with quads or by blitting; no window.
class CameraTest : public ::testing::Test {
protected:
    void useMode(bool tiles, double sx = 1, double sy = 1) {
        testing_support::resetStatics();
        kite::KtG::renderTile = tiles;
        kite::KtG::renderBlit = !tiles;
        kite::KtG::width = 1920;
        kite::KtG::height = 1080;
        kite::KtG::scaleMode->scale->set(sx, sy);
        kite::KtCamera::_storageTilesHead = nullptr;
        kite::KtCamera::_storageTrianglesHead = nullptr;
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
    }
    void SetUp() override { useMode(true); }
    void TearDown() override {
        kite::KtCamera::_storageTilesHead = nullptr;
        kite::KtCamera::_storageTrianglesHead = nullptr;
        testing_support::resetStatics();
    }

    // A cached graphic of one colour and the frame of all of it.
    kite::KtFramePtr solidFrame(int w, int h, uint32_t argb, const std::string& key) {
        auto graphic = kite::KtG::bitmap->create(w, h, argb, false, key);
        return kite::KtImageFrame::fromGraphic(graphic)->get_frame();
    }

    std::vector<std::string> logged;
};

} // namespace camera_test
