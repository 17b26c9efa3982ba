#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace harness {
struct TextHit;
}
namespace platform {
class BitmapData;
}

namespace testing_support {

// Whether each channel of actual lies within tolerance of expected's: alpha,
// red, green and blue (nearArgb), or red, green and blue alone, alpha not
// looked at (nearRgb). A failure names both pixels.
::testing::AssertionResult nearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance);
::testing::AssertionResult nearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance);

// Mean difference per channel (red, green, blue) of two frames of one size.
double meanDifference(const platform::BitmapData& a, const platform::BitmapData& b);
// The same over a text's box (game coordinates, scaled into the frames) and
// half its height around it, as far as both frames reach; 255 where that
// leaves nothing.
double differenceAround(const platform::BitmapData& a, const platform::BitmapData& b, const harness::TextHit& box,
                        double scale);

} // namespace testing_support
