/*
 * A display object that holds a shared bitmap and two drawing settings, which it only stores. Its
 * bounds and hit area are worked out from the bitmap on each call, so replacing or disposing the
 * bitmap takes effect at once.
 */
#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

enum class PixelSnapping { NEVER = 0, ALWAYS = 1, AUTO = 2 };

// Shows a BitmapData (shared, not copied) with its top-left at the origin.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr data = nullptr, PixelSnapping snapping = PixelSnapping::AUTO,
                    bool smoothing = false)
        : bitmapData_(std::move(data)), pixelSnapping_(snapping), smoothing_(smoothing) {}

    const BitmapDataPtr& bitmapData() const { return bitmapData_; }
    void setBitmapData(BitmapDataPtr d) { bitmapData_ = std::move(d); }
    PixelSnapping pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(PixelSnapping s) { pixelSnapping_ = s; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s; }

    Rectangle localBounds() override;
    bool hitTestLocal(const Point& local) override;

private:
    // May be null, which gives empty bounds. Pixel edits made through another holder of the
    // pointer show here too.
    BitmapDataPtr bitmapData_;
    PixelSnapping pixelSnapping_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace platform
