/*
 * Checks the text form of saved values in both directions, down to the byte. write turns a value
 * into tagged text, read takes the first value and ignores what follows it, and readWhole refuses
 * anything left over. Damaged text must end in a platform::Error, and a record that contains
 * itself in a KtError.
 */
#include "kite/util/_KtSave/KtSolFormat.h"

#include "kite/KtError.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kite::KtDynamic;
using kite::KtRecord;
using kite::KtSolFormat;

TEST(KtSolFormat, WritesTheSettingsRecordByteForByte) {
    auto rec = KtRecord::make();
    rec->set("mute", false);
    rec->set("volume", 0.7);
    rec->set("musicVolume", 0.25);
    EXPECT_EQ(KtSolFormat::write(rec), "oy4:mutefy6:volumed0.7y11:musicVolumed0.25g");
    // Setting a key again keeps its place in the order. The whole number 1.0 is written as the
    // integer i1.
    rec->set("volume", 1.0);
    EXPECT_EQ(KtSolFormat::write(rec), "oy4:mutefy6:volumei1y11:musicVolumed0.25g");
}

TEST(KtSolFormat, WritesEveryScalarKind) {
    struct Case { KtDynamic value; const char* text; };
    // Not every whole double becomes an integer: 1000.0 stays d1000. A string's length counts its
    // escaped text, so "a b/é" has 14: two letters, two escapes of three characters and two more
    // for the bytes of é.
    const Case cases[] = {
        {nullptr, "n"}, {true, "t"}, {false, "f"}, {int32_t(0), "z"}, {int32_t(-42), "i-42"},
        {1000.0, "d1000"}, {1e-20, "d1e-20"}, {0.1 + 0.2, "d0.3"},
        {std::nan(""), "k"}, {-INFINITY, "m"}, {INFINITY, "p"},
        {"a b/é", "y14:a%20b%2F%C3%A9"}, {"!'()*-._", "y8:!'()*-._"},
    };
    for (const Case& c : cases) EXPECT_EQ(KtSolFormat::write(c.value), c.text) << c.text;
}

TEST(KtSolFormat, RepeatedStringsAreWrittenByNumber) {
    auto rec = KtRecord::make();
    rec->set("a", "b");
    rec->set("b", "a");
    // Strings are numbered from 0 as they first appear, keys and values alike: "a" is 0 and "b" is
    // 1, so the second pair, "b" to "a", becomes R1R0.
    EXPECT_EQ(KtSolFormat::write(rec), "oy1:ay1:bR1R0g");
    auto back = KtSolFormat::read("oy1:ay1:bR1R0g").asRecord();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get("a").asString(), "b");
    EXPECT_EQ(back->get("b").asString(), "a");
}

TEST(KtSolFormat, ReadsWhatItWrites) {
    auto rec = KtRecord::make();
    rec->set("mute", true);
    rec->set("volume", 0.7);
    // Written as a difference because 2147483648 alone does not fit an int.
    rec->set("n", int32_t(-2147483647 - 1));
    rec->set("text", "x+y %");
    auto inner = KtRecord::make();
    inner->set("deep", 3.25);
    rec->set("inner", inner);
    rec->set("list", KtDynamic::list({1, nullptr, "t"}));
    std::string text = KtSolFormat::write(rec);
    // Comparing the two texts covers the order of keys, the nesting and each value's kind at once.
    EXPECT_EQ(KtSolFormat::write(KtSolFormat::read(text)), text);
}

TEST(KtSolFormat, ReaderRules) {
    EXPECT_EQ(KtSolFormat::read("i12x").asInt(), 12);          // digits up to another character
    EXPECT_EQ(KtSolFormat::read("i5garbage").asInt(), 5);      // the rest is ignored
    EXPECT_EQ(KtSolFormat::readWhole("i5").asInt(), 5);        // ... but not by readWhole
    // The last text needs its length of 10 to keep the zero byte: 8 bytes of record, then 2 that
    // follow it.
    const struct {
        std::string text;
        const char* why;
    } trailing[] = {{"i5garbage", "7 bytes follow the value"},
                    {"oy1:ai3gg", "1 byte follows the value"},
                    {std::string("oy1:ai3g\0x", 10), "2 bytes follow the value"}};
    for (const auto& t : trailing) {
        try {
            KtSolFormat::readWhole(t.text);
            ADD_FAILURE() << "accepted: " << t.text;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), std::string("Invalid save data: ") + t.why);
        }
    }
    EXPECT_DOUBLE_EQ(KtSolFormat::read("d+2.5e1").asNumber(), 25.0);
    EXPECT_EQ(KtSolFormat::read("y3:a+b").asString(), "a b"); // "+" is a space
    EXPECT_EQ(KtSolFormat::read("y6:%c3%a9").asString(), "é"); // lower-case hex
    EXPECT_EQ(KtSolFormat::read("i-2147483648").asInt(), INT32_MIN);
    auto rec = KtSolFormat::read("oy1:xi1R0i2g").asRecord(); // duplicate key: the later value
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->size(), 1u);
    EXPECT_EQ(rec->get("x").asInt(), 2);
}

TEST(KtSolFormat, RefusesDamagedOrHostileText) {
    std::string deep;
    // A hundred records, each opened as the value of the one before and none of them closed.
    for (int i = 0; i < 100; ++i) deep += "oy1:a";
    const char* bad[] = {
        "", "x", "g", "oy1:a", "oy1:ai1",   // unknown tag, no end of record
        "oi1i2g",                           // key that is not a string
        "y5:abc", "y3abc", "y99999999999999999999:a", // length past the end, no ":", overflow
        "R0", "oy1:aR1g", "R18446744073709551616", // references to strings never written
        "i2147483648", "i-2147483649", "i", "i-", // 32-bit overflow, no digits
        "y2:%4", "y3:%zz", "y2:%C3",        // broken escapes, broken UTF-8
        "a", "ai1",                         // list without its end
    };
    for (const char* text : bad) EXPECT_THROW(KtSolFormat::read(text), platform::Error) << text;
    EXPECT_THROW(KtSolFormat::read(deep), platform::Error);
}

TEST(KtSolFormat, WriterRefusesARecordThatHoldsItself) {
    auto rec = KtRecord::make();
    // The record is now its own value, so a writer that simply followed it would never come to an
    // end.
    rec->set("self", rec);
    EXPECT_THROW(KtSolFormat::write(rec), kite::KtError);
    rec->remove("self"); // break the cycle so the record is freed
}
