#include "kite/KtCamera.h"

#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite {

KtCameraListPtr KtCamera::_defaultCameras;

KtCamera::~KtCamera() = default;

void KtCamera::init(double x_, double y_, int32_t width_, int32_t height_) {
    KtBasic::init();
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    scroll = KtPoint::get(0, 0);
}

void KtCamera::destroy() {
    scroll = KtDestroyUtil::put(scroll);
    KtBasic::destroy();
}

} // namespace kite
