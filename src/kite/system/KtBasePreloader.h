#pragma once

#include "kite/graphics/KtBitmapDataClass.h"
#include "kite/system/_KtBasePreloader/DefaultPreloader.h"
#include "platform/display/Bitmap.h"

#include <functional>
#include <memory>

namespace kite {

// The base of a game's loading screen. Loading counts as complete from the
// start; the screen stays up for minDisplayTime seconds after it was made,
// hands the elapsed fraction of that time to update() once per frame and
// finishes in the first frame after it: update(1), "unload", destroy().
//
//   class MyPreloader : public kite::KtBasePreloader {
//       void create() override;            // build the screen
//       void update(double percent) override;
//       void destroy() override;
//   };
//   auto screen = kite::make<MyPreloader>(1.0);
//
// Time is read from the platform's monotonic timer (Lib::getTimer64), so a
// change of the wall clock neither holds the screen up nor cuts it short.
class KtBasePreloader : public DefaultPreloader {
public:
    // Seconds the screen stays up at least; 0 or less: one frame.
    double minDisplayTime = 0;
    double _percent = 0;
    bool _loaded = false;
    bool _destroyed = false;
    // Milliseconds of the platform timer when the screen was made.
    double _startTime = 0;

    void init(double minDisplayTime = 0);

    void onInit() override;
    void onLoaded() override;
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override;

    // Hooks for the game's screen.
    virtual void create() {}
    virtual void destroy() {}
    virtual void update(double percent) { (void)percent; }

    // The per-frame step.
    void onEnterFrame();

    // A bitmap showing a new picture of the class (nothing when it makes
    // none), handed to onCreated and returned.
    static std::shared_ptr<platform::Bitmap> createBitmap(
        const KtBitmapDataClass& bitmapDataClass,
        const std::function<void(const std::shared_ptr<platform::Bitmap>&)>& onCreated);

    const char* className() const override { return "kite.system.KtBasePreloader"; }

private:
    platform::ListenerId enterFrameListener_ = 0;
    static double now();
};

} // namespace kite
