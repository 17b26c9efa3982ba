#include "support/Pixels.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace testing_support {

namespace {

::testing::AssertionResult nearOn(std::initializer_list<int> shifts, std::uint32_t actual, std::uint32_t expected,
                                  int tolerance) {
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

} // namespace

::testing::AssertionResult nearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return nearOn({24, 16, 8, 0}, actual, expected, tolerance);
}

::testing::AssertionResult nearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return nearOn({16, 8, 0}, actual, expected, tolerance);
}

} // namespace testing_support
