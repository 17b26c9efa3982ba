/*
 * Supplies the default cursor bitmap, from the asset when it can be read and otherwise drawn pixel
 * by pixel. bitmapDataClass wraps make for code that wants a named bitmap source.
 */
#include "kite/input/mouse/GraphicCursor.h"

#include "kite/KtG.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Assets.h"

#include <algorithm>

namespace kite {

platform::BitmapDataPtr GraphicCursor::make() {
    // An asset that exists but yields no bitmap also ends in the report and the drawn arrow.
    if (platform::Assets::exists(ASSET_ID))
        if (auto bitmap = platform::Assets::getBitmapData(ASSET_ID, false)) return bitmap;
    KtAssets::reportMissing(std::string("Could not find a BitmapData asset with ID '") + ASSET_ID + "'.");
    return drawArrow();
}

KtBitmapDataClass GraphicCursor::bitmapDataClass() { return {"kite.input.mouse.GraphicCursor", &GraphicCursor::make}; }

// A plain arrow: light inside, a dark rim of three pixels.
platform::BitmapDataPtr GraphicCursor::drawArrow() {
    auto bitmap = std::make_shared<platform::BitmapData>(WIDTH, HEIGHT, true, 0x00000000);
    // Inside when left of the right edge (slope 0.75) and above the base.
    auto depth = [](int x, int y) {
        // Depth is the smallest of four edge distances. At (14, 20) the right edge gives 15 - 14 =
        // 1, so the pixel is rim; at (5, 20) the smallest is 5 + 1 = 6, so it is light.
        double right = y * 0.75 - x;
        double bottom = (HEIGHT - 1) - y - x * 0.4;
        return std::min({right, bottom, static_cast<double>(x) + 1, static_cast<double>(y) + 1});
    };
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            double d = depth(x, y);
            // Pixels outside keep the transparent fill. The tip (0, 0) has depth 0 and is drawn.
            if (d < 0) continue;
            bitmap->setPixel32(x, y, d < 3 ? 0xFF202020u : 0xFFF4F4F4u);
        }
    return bitmap;
}

} // namespace kite
