#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace testing_support {

// Whether each channel of actual lies within tolerance of expected's: alpha,
// red, green and blue (nearArgb), or red, green and blue alone, alpha not
// looked at (nearRgb). A failure names both pixels.
::testing::AssertionResult nearArgb(std::uint32_t actual, std::uint32_t expected, int tolerance);
::testing::AssertionResult nearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance);

} // namespace testing_support
