/*
 * Pins down what callers may expect of Regex: whole-text matching, searching from an offset,
 * replacing, splitting and the error for a bad pattern. Positions are byte offsets into the text,
 * while the pattern itself works on UTF-8 characters.
 */
#include "platform/util/Regex.h"

#include "platform/errors/Error.h"

#include <gtest/gtest.h>

using platform::Regex;

namespace {

TEST(RegexTest, BadPatternRaisesAClearError) {
    try {
        Regex bad("a(b");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Invalid regular expression \"a(b\" at offset 3: missing closing parenthesis");
    }
}

TEST(RegexTest, MatchIsWholeText) {
    Regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(guid.match("{0123ABCD-0000-4FFF-8000-0123456789AB}"));
    EXPECT_FALSE(guid.match("x{0123ABCD-0000-4FFF-8000-0123456789AB}"));
    EXPECT_FALSE(guid.match("{0123ABCD-0000-4FFF-8000-0123456789AB}x"));
    // Fails only at the third group, which must begin with 4.
    EXPECT_FALSE(guid.match("{0123ABCD-0000-3FFF-8000-0123456789AB}"));
    EXPECT_TRUE(Regex("ab", true).match("AB"));
}

TEST(RegexTest, SearchGivesPositionAndGroups) {
    Regex re("(\\d+)(x)?");
    auto m = re.search("ab 42 c7x", 0);
    ASSERT_TRUE(m);
    // In "ab 42 c7x" the 4 is at offset 3. Starting at 5 skips that number and finds "7x".
    EXPECT_EQ(m->position, 3u);
    EXPECT_EQ(m->groups[0], "42");
    EXPECT_EQ(m->groups[1], "42");
    // A group that took no part in the match has no value, which differs from an empty string.
    EXPECT_FALSE(m->groups[2].has_value());
    auto next = re.search("ab 42 c7x", 5);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->groups[0], "7x");
    EXPECT_FALSE(re.search("none"));
    // A start beyond the end of the text finds nothing and does not throw.
    EXPECT_FALSE(re.search("1", 5));
}

TEST(RegexTest, Utf8CharactersAreOneUnit) {
    EXPECT_TRUE(Regex("^.$").match("\xC3\xA9"));
    EXPECT_EQ(Regex("[\xC3\xA9\xC3\xBC]+").replaceAll("caf\xC3\xA9\xC3\xBC!", "-"), "caf-!");
    // The literal is split because "\xFFa" would be read as one long hex escape.
    EXPECT_THROW(Regex("a").search("\xFF" "a"), platform::Error);
}

TEST(RegexTest, ReplaceAllWithGroups) {
    Regex re("[^a-zA-Z0-9_-]+");
    EXPECT_EQ(re.replaceAll("Quorlet Brindory!!v1.1", "-"), "Quorlet-Brindory-v1-1");
    EXPECT_EQ(Regex("(\\w)(\\d)").replaceAll("a1 b2", "$2$1"), "1a 2b");
    std::string longText(5000, 'a');
    EXPECT_EQ(Regex("a").replaceAll(longText, "bb"), std::string(10000, 'b'));
    EXPECT_EQ(Regex("z").replaceAll("", "y"), "");
}

TEST(RegexTest, SplitAtMatches) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Regex("[,;]+").split("a,b;;c"), (V{"a", "b", "c"}));
    EXPECT_EQ(Regex(",").split(",a,"), (V{"", "a", ""}));
    EXPECT_EQ(Regex(",").split(""), (V{""}));
    // An empty match does not split, or "ab" would fall apart into letters.
    EXPECT_EQ(Regex("x*").split("ab"), (V{"ab"}));
    EXPECT_EQ(Regex("x*").split("axxb"), (V{"a", "b"}));
}

} // namespace
