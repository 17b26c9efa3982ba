/*
 * Checks that Json::parse and Json::stringify keep key order, text and numbers through a round
 * trip, and that malformed input raises a platform::Error. Very deep nesting is tried on parse and
 * on brief, which shortens a value nested beyond a limit.
 */
#include "platform/util/Json.h"

#include "platform/errors/Error.h"

#include <gtest/gtest.h>

using platform::Json;

namespace {

TEST(JsonTest, CompactWriterKeepsKeyOrder) {
    Json::Value stats;
    // The keys are in neither alphabetical nor reverse order, so a map that sorted them would
    // change the text.
    stats["working"] = 3;
    stats["cooking"] = 0;
    stats["mining"] = 2;
    Json::Value record;
    record["stats"] = stats;
    record["saveVersion"] = 1;
    EXPECT_EQ(Json::stringify(record), "{\"stats\":{\"working\":3,\"cooking\":0,\"mining\":2},\"saveVersion\":1}");
}

TEST(JsonTest, ParseKeepsTheOrderOfTheText) {
    const std::string text = "{ \"maxStats\" : {\"working\":0, \"cooking\":5,\n \"mining\":1}, \"version\":1 }";
    Json::Value value = Json::parse(text);
    EXPECT_EQ(value["maxStats"]["cooking"].get<int>(), 5);
    EXPECT_EQ(Json::stringify(value), "{\"maxStats\":{\"working\":0,\"cooking\":5,\"mining\":1},\"version\":1}");
}

TEST(JsonTest, TextsAndNumbersRoundTrip) {
    Json::Value value = Json::parse("[\"caf\\u00e9 \\\"q\\\"\",-1.5,1e3,true,null]");
    EXPECT_EQ(value[0].get<std::string>(), "caf\xC3\xA9 \"q\"");
    EXPECT_EQ(Json::stringify(value), "[\"caf\xC3\xA9 \\\"q\\\"\",-1.5,1000.0,true,null]");
}

TEST(JsonTest, MalformedTextRaisesAClearError) {
    // The reader alone would stop at a NUL byte as at the text's end.
    for (const std::string& bad : {std::string(""), std::string("{"), std::string("{\"a\":}"), std::string("[1,]"),
                                  std::string("{\"a\":1} x"), std::string("nul"), std::string("{\"a\":1}\0x", 9),
                                  std::string("[1]\0", 4), std::string("[\"a\0\"]", 6)}) {
        // Texts with a NUL are built with an explicit length, such as 9 for seven characters, the
        // NUL and "x"; without it the string would end at the NUL and be valid JSON.
        try {
            Json::parse(bad);
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message().rfind("Invalid JSON: ", 0), 0u) << e.message();
        }
    }
}

TEST(JsonTest, InvalidUtf8IsReplacedWhenWriting) {
    // The literal is split because "b" is a hex digit and would join the \xFF escape. The bad byte
    // becomes U+FFFD, the bytes EF BF BD.
    Json::Value value = std::string("a\xFF" "b");
    EXPECT_EQ(Json::stringify(value), "\"a\xEF\xBF\xBD" "b\"");
}

} // namespace

namespace {

TEST(JsonTest, DeeplyNestedTextDoesNotCrash) {
    const std::size_t depth = 100000;
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_NO_THROW(Json::parse(text));
    EXPECT_THROW(Json::parse(std::string(depth, '[')), platform::Error);
}

} // namespace

TEST(JsonBrief, ShallowValuesAsWrittenDeepOnesShort) {
    using platform::Json;
    EXPECT_EQ(Json::brief(Json::parse(R"([3,"x",{"a":null}])")), R"([3,"x",{"a":null}])");
    EXPECT_EQ(Json::brief(Json::parse("7")), "7");
    EXPECT_EQ(Json::brief(Json::parse("[[[1]]]"), 3), "[[[1]]]");
    // Three nested arrays fit a limit of 3 but not 2, and then the whole value shrinks to its
    // outer brackets.
    EXPECT_EQ(Json::brief(Json::parse("[[[1]]]"), 2), "[...]");
    EXPECT_EQ(Json::brief(Json::parse(R"({"a":[[1]]})"), 2), "{...}");
    const int depth = 1000000;
    EXPECT_EQ(Json::brief(Json::parse(std::string(depth, '[') + std::string(depth, ']'))), "[...]");
}
