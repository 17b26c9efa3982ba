/*
 * Runs a loading screen on a timer: init marks loading complete and notes the start time, onInit
 * builds the screen and subscribes to frames, and each frame reports progress until the minimum
 * time has passed. The last frame unsubscribes, dispatches the unload and destroys the screen.
 */
#include "kite/system/KtBasePreloader.h"

#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

namespace kite {

double KtBasePreloader::now() { return static_cast<double>(platform::Lib::getTimer64()); }

void KtBasePreloader::init(double minDisplayTime_) {
    DefaultPreloader::init();
    minDisplayTime = minDisplayTime_;
    _startTime = now();
    onLoaded();
}

void KtBasePreloader::onInit() {
    if (platform::Stage* stage = platform::Lib::stage()) {
        stage->setScaleMode(platform::StageScaleMode::NO_SCALE);
        stage->setAlign(platform::StageAlign::TOP_LEFT);
    }
    create();
    enterFrameListener_ = addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { onEnterFrame(); });
}

void KtBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void KtBasePreloader::onUpdate(int32_t, int32_t) {}

void KtBasePreloader::onEnterFrame() {
    const double minMs = minDisplayTime * 1000;
    double percent = _percent;
    double ratio = 0;
    if (minMs > 0) {
        ratio = (now() - _startTime) / minMs;
        // The smaller value wins. With minDisplayTime 2, 500 ms give a ratio of 0.25 and
        // update(0.25); at 2100 ms the ratio is 1.05, so update gets _percent, which is 1.
        if (_percent > ratio) percent = ratio;
    }
    if (!_destroyed) update(percent);
    // With no minimum time the ratio stays 0, so that case needs its own test to finish in the
    // first frame.
    if (_loaded && (minMs <= 0 || ratio >= 1)) {
        removeEventListener(platform::Event::ENTER_FRAME, enterFrameListener_);
        dispatchUnload();
        destroy();
        _destroyed = true;
    }
}

std::shared_ptr<platform::Bitmap> KtBasePreloader::createBitmap(
    const KtBitmapDataClass& bitmapDataClass,
    const std::function<void(const std::shared_ptr<platform::Bitmap>&)>& onCreated) {
    platform::BitmapDataPtr data = bitmapDataClass.make ? bitmapDataClass.make() : nullptr;
    auto bitmap = std::make_shared<platform::Bitmap>(data, platform::PixelSnapping::AUTO, false);
    if (onCreated) onCreated(bitmap);
    return bitmap;
}

} // namespace kite
