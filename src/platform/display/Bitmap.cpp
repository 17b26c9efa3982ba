/*
 * Layout bounds and hit testing use the whole pixel rectangle, so transparent pixels count as
 * hits.
 */
#include "platform/display/Bitmap.h"

namespace platform {

Rectangle Bitmap::localBounds() {
    if (!bitmapData_) return {};
    return Rectangle(0, 0, bitmapData_->width(), bitmapData_->height());
}

bool Bitmap::hitTestLocal(const Point& local) { return localBounds().containsPoint(local); }

} // namespace platform
