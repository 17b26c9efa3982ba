/*
 * Compares pixels and frames channel by channel for tests. The single-pixel checks share nearOn
 * and differ only in the channels they pass; the frame measures share meanDifferenceOver and
 * differ only in the rectangle, so both yield a mean from 0 (equal) to 255.
 */
#include "support/Pixels.h"

#include "harness/GameHarness.h"
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace testing_support {

namespace {

::testing::AssertionResult nearOn(std::initializer_list<int> shifts, std::uint32_t actual, std::uint32_t expected,
                                  int tolerance) {
    // Each shift brings one channel down to the low byte. The limit is inclusive: 0x80 against
    // 0x84 passes with a tolerance of 4. The first channel beyond it ends the check.
    for (int shift : shifts) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text << " (within " << tolerance << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Over the columns x0 to x1 and the rows y0 to y1 (ends excluded), not empty.
double meanDifferenceOver(const platform::BitmapData& a, const platform::BitmapData& b, int x0, int y0, int x1,
                          int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            // Shifts 0, 8 and 16 are blue, green and red; alpha at 24 is left out, hence the 3.0
            // in the divisor below.
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

} // namespace

::testing::AssertionResult nearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return nearOn({24, 16, 8, 0}, actual, expected, tolerance);
}

::testing::AssertionResult nearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return nearOn({16, 8, 0}, actual, expected, tolerance);
}

double meanDifference(const platform::BitmapData& a, const platform::BitmapData& b) {
    return meanDifferenceOver(a, b, 0, 0, a.width(), a.height());
}

double differenceAround(const platform::BitmapData& a, const platform::BitmapData& b, const harness::TextHit& box,
                        double scale) {
    // A box at (10, 20), 40 wide and 8 high, at scale 2 gets a pad of 8 and covers columns 12 to
    // 108 and rows 32 to 64, before clipping to the frames.
    const int pad = static_cast<int>(box.height * scale / 2);
    const int x0 = std::max(0, static_cast<int>(box.x * scale) - pad);
    const int y0 = std::max(0, static_cast<int>(box.y * scale) - pad);
    const int x1 = std::min({a.width(), b.width(), static_cast<int>((box.x + box.width) * scale) + pad});
    const int y1 = std::min({a.height(), b.height(), static_cast<int>((box.y + box.height) * scale) + pad});
    // Avoids dividing by zero, and reads as the greatest possible difference, so a box outside the
    // frames cannot pass for a match.
    if (x1 <= x0 || y1 <= y0) return 255;
    return meanDifferenceOver(a, b, x0, y0, x1, y1);
}

} // namespace testing_support
