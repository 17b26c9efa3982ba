/*
 * Checks how QuorletStats goes to and from JSON and how its points add up without overflow. In the
 * cases here a field that is missing or not a finite number reads as 0, a fraction is cut toward
 * zero, and a number outside the int32 range is clamped to the nearer end.
 */
#include "game/QuorletStats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <limits>

using game::QuorletStats;
using J = platform::Json::Value;

namespace {

constexpr int32_t kStatMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Keys must keep the field order; an object that sorted them would print cooking first.
TEST(QuorletStatsTest, WritesItsFieldsInOrder) {
    EXPECT_EQ(platform::Json::stringify(QuorletStats{3, 0, 2}.toJson()), R"({"working":3,"cooking":0,"mining":2})");
}

TEST(QuorletStatsTest, ReadsFieldsByNameInAnyOrderWithFurtherKeys) {
    J value = J::parse(R"({"mining":2,"extra":"x","cooking":5,"working":1})");
    EXPECT_EQ(QuorletStats::fromJson(value), (QuorletStats{1, 5, 2}));
}

TEST(QuorletStatsTest, ValuesThatAreNotUsableNumbersReadZeroAndLargeOnesClamp) {
    struct Case {
        const char* json;
        int32_t expected;
    };
    const Case cases[] = {
        {"7", 7},
        {"-7", -7},
        {"2.9", 2},
        {"-2.9", -2},
        {"1e20", kStatMax},
        {"-1e20", kMin},
        {"2147483648", kStatMax},
        {"-2147483649", kMin},
        {"18446744073709551615", kStatMax},
        {"1e400", 0}, // not finite once read
        {"\"5\"", 0},
        {"true", 0},
        {"null", 0},
        {"[1]", 0},
        {"{}", 0},
    };
    for (const Case& c : cases) {
        J value = J::parse(std::string("{\"working\":") + c.json + "}", nullptr, false);
        // 1e400 is too large for a double, so the non-throwing parse discards the document and an
        // infinity built in code takes its place. It must read as 0, not clamp to kStatMax.
        if (value.is_discarded()) value = J::object({{"working", std::numeric_limits<double>::infinity()}});
        EXPECT_EQ(QuorletStats::fromJson(value).working, c.expected) << c.json;
    }
    EXPECT_EQ(QuorletStats::fromJson(J::object()), QuorletStats{});
    EXPECT_EQ(QuorletStats::fromJson(J(5)), QuorletStats{});
    EXPECT_EQ(QuorletStats::fromJson(J::object({{"cooking", std::nan("")}})).cooking, 0);
}

TEST(QuorletStatsTest, SumsSaturate) {
    EXPECT_EQ(QuorletStats::addPoints(kStatMax, 1), kStatMax);
    EXPECT_EQ(QuorletStats::addPoints(kMin, -1), kMin);
    // Here the true sum, 2147483647 - 2147483648, is in range and must come out exact.
    EXPECT_EQ(QuorletStats::addPoints(kStatMax, kMin), -1);
    EXPECT_EQ(QuorletStats::addPoints(2, 3), 5);
}

} // namespace
