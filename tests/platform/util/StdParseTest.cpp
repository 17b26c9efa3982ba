/*
 * Pins down parseInt: it skips leading blanks, takes a sign and decimal or 0x digits, and ignores
 * whatever follows them.
 */
#include "platform/util/StdParse.h"

#include <gtest/gtest.h>

using platform::parseInt;

namespace {

TEST(StdParseTest, ParseIntCases) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // No digits means no value, yet "0x" still gives the 0 before its x. Too large a number keeps
    // its low 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {"9:ComponentType", 9},
        {"17", 17},
        {"  \t\n42", 42},
        {"-5", -5},
        {"+5", 5},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-0x10", -16},
        {"0x", 0},
        {"0xg", 0},
        {"007", 7},
        {"12.9", 12},
        {"2147483647", 2147483647},
        {"4294967297", 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"abc", std::nullopt},
        {"x1", std::nullopt},
        {"Custom", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StdParseTest, MinimumValueDoesNotOverflow) {
    EXPECT_EQ(parseInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
}

} // namespace
