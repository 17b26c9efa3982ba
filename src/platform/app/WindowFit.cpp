#include "platform/app/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

ScreenRect fitOnScreen(int width, int height, const ScreenRect& usable, const WindowFrame& frame) {
    const int frameWidth = frame.left + frame.right, frameHeight = frame.top + frame.bottom;
    const std::int64_t roomW = usable.width - frameWidth, roomH = usable.height - frameHeight;
    ScreenRect out{0, 0, width, height};
    // A frame that leaves no room (or no size at all): nothing sensible to fit.
    if (width > 0 && height > 0 && roomW > 0 && roomH > 0 && (width > roomW || height > roomH)) {
        // In whole numbers: the shape is kept exactly as far as pixels allow.
        if (roomW * height <= roomH * width) {
            out.width = static_cast<int>(roomW);
            out.height = static_cast<int>(std::max<std::int64_t>(1, roomW * height / width));
        } else {
            out.height = static_cast<int>(roomH);
            out.width = static_cast<int>(std::max<std::int64_t>(1, roomH * width / height));
        }
    }
    out.x = usable.x + (usable.width - (out.width + frameWidth)) / 2 + frame.left;
    out.y = usable.y + (usable.height - (out.height + frameHeight)) / 2 + frame.top;
    return out;
}

bool whollyInside(const ScreenRect& window, const WindowFrame& frame, const ScreenRect& usable) {
    const int left = window.x - frame.left, top = window.y - frame.top;
    const int right = window.x + window.width + frame.right, bottom = window.y + window.height + frame.bottom;
    return left >= usable.x && top >= usable.y && right <= usable.x + usable.width &&
           bottom <= usable.y + usable.height;
}

} // namespace platform
