/*
 * Tests the dynamic value type and the ordered record it can hold: kinds, conversions, text forms
 * and sharing. Records are reached through shared ownership, so a write through one value shows in
 * another, and a record can even contain itself. Storing into a record may change the kind of a
 * number, which is why that test reads back both kind and value.
 */
#include "kite/util/KtDynamic.h"

#include <gtest/gtest.h>

#include <cmath>

using kite::KtDynamic;
using kite::KtRecord;

TEST(KtDynamic, KindsAndReads) {
    EXPECT_TRUE(KtDynamic().isNull());
    EXPECT_TRUE(KtDynamic(nullptr).isNull());
    EXPECT_TRUE(KtDynamic(static_cast<const char*>(nullptr)).isNull());
    EXPECT_EQ(KtDynamic(true).kind(), KtDynamic::Kind::Bool);
    EXPECT_EQ(KtDynamic(3).kind(), KtDynamic::Kind::Int);
    EXPECT_EQ(KtDynamic(0.5).kind(), KtDynamic::Kind::Float);
    EXPECT_EQ(KtDynamic("x").kind(), KtDynamic::Kind::String);
    EXPECT_EQ(KtDynamic(3).asNumber(), 3.0);
    // Text is not parsed as a number, so even "3" reads as NaN, and asInt falls back to its
    // argument.
    EXPECT_TRUE(std::isnan(KtDynamic("3").asNumber()));
    EXPECT_EQ(KtDynamic(1e12).asInt(), 2147483647);  // checked conversion
    EXPECT_EQ(KtDynamic("a").asInt(-1), -1);
}

TEST(KtDynamic, TextForms) {
    struct Case {
        KtDynamic value;
        const char* text;
    } cases[] = {
        {KtDynamic(), "null"},  {KtDynamic(false), "false"}, {KtDynamic(-4), "-4"},
        {KtDynamic(0.7), "0.7"}, {KtDynamic(2.0), "2"},       {KtDynamic("a b"), "a b"},
        {KtDynamic::list({1, nullptr, "x"}), "[1,null,x]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

TEST(KtDynamic, SelfHoldingRecordPrintsWithoutEndlessRecursion) {
    auto record = KtRecord::make();
    record->set("self", record);
    // The printer cuts the nesting off with dots instead of following the record into itself
    // again.
    EXPECT_NE(KtDynamic(record).toString().find("..."), std::string::npos);
    record->clear();  // break the cycle for the leak checker
}

TEST(KtRecord, KeepsInsertionOrderAndPlaceOnReplace) {
    auto record = KtRecord::make();
    record->set("mute", false);
    record->set("volume", 0.7);
    record->set("musicVolume", 0.25);
    // Setting an existing key replaces false with true but leaves mute in first place.
    record->set("mute", true);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *record) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"mute", "volume", "musicVolume"}));
    EXPECT_EQ(record->get("mute"), KtDynamic(true));
    EXPECT_TRUE(record->get("missing").isNull());
    EXPECT_TRUE(record->remove("volume"));
    EXPECT_FALSE(record->has("volume"));
}

TEST(KtRecord, WholeFloatsFromMinusOneTo255BecomeInts) {
    struct Case {
        double value;
        KtDynamic::Kind kind;
    } cases[] = {{1.0, KtDynamic::Kind::Int},    {0.0, KtDynamic::Kind::Int},   {-1.0, KtDynamic::Kind::Int},
                 {255.0, KtDynamic::Kind::Int},  {256.0, KtDynamic::Kind::Float}, {-2.0, KtDynamic::Kind::Float},
                 {0.5, KtDynamic::Kind::Float}};
    auto record = KtRecord::make();
    for (const auto& c : cases) {
        record->set("v", c.value);
        EXPECT_EQ(record->get("v").kind(), c.kind) << c.value;
        // The kind may change but the number does not: 255.0 is kept as an Int, 256.0 stays a
        // Float, and both compare equal to what was set.
        EXPECT_EQ(record->get("v").asNumber(), c.value);
    }
}

TEST(KtRecord, RecordsAreSharedByReference) {
    auto record = KtRecord::make();
    KtDynamic a = record;
    KtDynamic b = a;
    b.asRecord()->set("k", 1);
    EXPECT_EQ(record->get("k"), KtDynamic(1));
    EXPECT_EQ(a, b);
}
