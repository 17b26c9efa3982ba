/*
 * Checks how platform::wrapLines breaks text at spaces and sets paths on lines of their own, and
 * how platform::messageBoxText applies this to real messages. Each case compares the lines with
 * the expected ones and then the letters before and after, so a break can neither lose nor add a
 * character other than a space or line break. The wrapping cases are a table run by one
 * parameterised test; the message box tests share a helper that checks the layout around the
 * folder.
 */
#include "platform/util/WrapLines.h"

#include "platform/app/FatalError.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Empty lines inside the text are kept, but a line break at the very end adds no empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text without its spaces and line breaks: wrapping may change nothing
// else.
std::string letters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

struct WrapCase {
    // Also the name of the test in GoogleTest, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
    // The width allowed for a path on its own line. Left at 0, a path is held to the ordinary
    // width: at 10, "/abc/defg/hij/klmnop/" breaks after "/abc/defg/", which is exactly 10 long.
    std::size_t pathWidth = 0;
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, BreaksAtSpacesWithinTheWidth) {
    const WrapCase& c = GetParam();
    const std::string wrapped = platform::wrapLines(c.text, c.width, c.pathWidth);
    EXPECT_EQ(linesOf(wrapped), c.lines) << wrapped;
    EXPECT_EQ(letters(wrapped), letters(c.text));
}

// A line may be exactly as long as the width: at 9, "four five" fits, while "three four" would
// need 10. The long path has 21 characters, so a path width of 21 keeps it whole and 20 breaks it
// after "/abc/defg/hij/". The cases with spaces fix where a path ends: a closing quote or a full
// stop or comma right after it stays on its line, while a bracket or the next word starts a new
// one.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapLinesTest,
    ::testing::Values(
        WrapCase{"ShortStaysOneLine", "The disk is full.", 70, {"The disk is full."}},
        WrapCase{"FillsEachLine", "one two three four five six", 9, {"one two", "three", "four five", "six"}},
        WrapCase{"AWordAsLongAsTheWidthFits", "abc defghi jk", 6, {"abc", "defghi", "jk"}},
        WrapCase{"AWordLongerThanTheWidthStandsAlone", "a bcdefghij k", 4, {"a", "bcdefghij", "k"}},
        WrapCase{"RunsOfSpacesCollapse", "a   b  c", 70, {"a b c"}},
        WrapCase{"ThePathGetsALineOfItsOwn",
                 "Could not write /home/pat/.local/share/game.json because the disk is full.",
                 40,
                 {"Could not write", "/home/pat/.local/share/game.json", "because the disk is full."}},
        WrapCase{"AShortPathToo", "in /tmp/x. Go on", 70, {"in", "/tmp/x.", "Go on"}},
        WrapCase{"AQuotedPath", "file '/a/b' gone", 70, {"file", "'/a/b'", "gone"}},
        WrapCase{"AHomePath", "saved in ~/saves now", 70, {"saved in", "~/saves", "now"}},
        WrapCase{"APathFirstAndLast", "/a/b is /c/d", 70, {"/a/b", "is", "/c/d"}},
        WrapCase{"ALongPathBreaksAfterASlash", "at /abc/defg/hij/klmnop/ now", 10,
                 {"at", "/abc/defg/", "hij/", "klmnop/", "now"}},
        WrapCase{"APathKeepsItsLineWholeUpToItsWidth", "at /abc/defg/hij/klmnop/ now", 10,
                 {"at", "/abc/defg/hij/klmnop/", "now"}, 21},
        WrapCase{"APathWiderThanThatBreaks", "at /abc/defg/hij/klmnop/ now", 10,
                 {"at", "/abc/defg/hij/", "klmnop/", "now"}, 20},
        WrapCase{"AFolderNameLongerThanTheWidthIsNotCut", "at /averyveryverylongname/x", 10,
                 {"at", "/averyveryverylongname/", "x"}},
        WrapCase{"ASlashAloneIsAWord", "either / or", 70, {"either / or"}},
        WrapCase{"APathWithSpacesStaysWhole",
                 "The folder /home/pat/my saves with spaces/Velmora/QuorletBrindory/ is full.", 40,
                 {"The folder", "/home/pat/my saves with spaces/Velmora/QuorletBrindory/", "is full."}, 70},
        WrapCase{"APathWithSpacesEndsWithItsSentence", "in /a/my saves/b/. Only one copy", 70,
                 {"in", "/a/my saves/b/.", "Only one copy"}},
        WrapCase{"APathKeepsARunOfSpaces", "at /a/two  spaces/b now", 70, {"at", "/a/two  spaces/b", "now"}},
        WrapCase{"ABracketAfterAPathWithSpacesIsNotThePath",
                 "file_open: /a/my saves/x.json (Permission denied: a/b)", 70,
                 {"file_open:", "/a/my saves/x.json", "(Permission denied: a/b)"}},
        WrapCase{"TwoPathsWithSpacesEachWhole", "Could not rename /a b/c to /d e/f (No space)", 70,
                 {"Could not rename", "/a b/c", "to", "/d e/f", "(No space)"}},
        WrapCase{"AQuotedPathWithSpaces", "file '/a b/c d/e' gone", 70, {"file", "'/a b/c d/e'", "gone"}},
        WrapCase{"ALongPathWithSpacesBreaksAfterASlash", "at /abc def/ghi jk/lmnop/ now", 10,
                 {"at", "/abc def/", "ghi jk/", "lmnop/", "now"}},
        WrapCase{"AClauseEndsThePath", "saved in /a/b, and/or later", 70, {"saved in", "/a/b,", "and/or later"}},
        WrapCase{"TheTextsOwnBreaksStay", "first line\n\nthird line is long", 10,
                 {"first line", "", "third line", "is long"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// The message of a second copy on folder, as the box has it: its lines, each
// within 70 characters, the folder on a line of its own after the first, no
// letter lost or added.
void expectTheFolderOnItsOwnLine(const std::string& folder, std::vector<std::string>& lines) {
    // The folder is followed directly by a full stop, so its line must read as the folder plus
    // ".".
    const std::string text = "Quorlet Brindory is already running with the save folder " + folder +
                             ". Only one copy of the game can use a save folder at a time: close the other "
                             "copy, then start the game again.";
    lines = linesOf(platform::messageBoxText(text));
    // A failed ASSERT leaves only this function, which is why it returns void and hands the lines
    // back through a parameter.
    ASSERT_GE(lines.size(), 4u) << platform::messageBoxText(text);
    EXPECT_EQ(lines[0], "Quorlet Brindory is already running with the save folder");
    EXPECT_EQ(lines[1], folder + ".");
    for (const auto& line : lines) EXPECT_LE(line.size(), 70u) << line;
    EXPECT_EQ(letters(platform::messageBoxText(text)), letters(text));
}

// The folder, shorter than 70 characters, has a line of its own all the same.
TEST(MessageBoxTextTest, TheFolderStandsOnItsOwnLineAndTheRestWithinSeventy) {
    std::vector<std::string> lines;
    expectTheFolderOnItsOwnLine("/home/alexandra/.local/share/Velmora/QuorletBrindory/", lines);
}

// The same with spaces in the folder's names: the folder is as whole as one
// without.
TEST(MessageBoxTextTest, AFolderWithSpacesStandsWholeOnItsOwnLine) {
    std::vector<std::string> lines;
    // Stops this test when the helper has failed, since lines might then be too short for
    // lines[2].
    ASSERT_NO_FATAL_FAILURE(
        expectTheFolderOnItsOwnLine("/home/alexandra/my saves with spaces/Velmora/QuorletBrindory/", lines));
    // This line has 68 characters; "other" would make it 74 and so goes to the next one.
    EXPECT_EQ(lines[2], "Only one copy of the game can use a save folder at a time: close the");
}

// A save folder too long even for a line of its own is broken after a "/",
// each of its lines within the path's width.
TEST(MessageBoxTextTest, AFolderLongerThanAPathsLineBreaksAfterASlash) {
    // The folder is 150 characters long: 11, 60, 1, 40 and 38.
    const std::string folder = "/srv/users/" + std::string(60, 'a') + "/" + std::string(40, 'b') +
                               "/.local/share/Velmora/QuorletBrindory/";
    const auto lines = linesOf(platform::messageBoxText("The folder " + folder + " is full."));
    ASSERT_EQ(lines.size(), 4u) << platform::messageBoxText("The folder " + folder + " is full.");
    EXPECT_EQ(lines[0], "The folder");
    // Joined without a space, because a break after a slash removes nothing from the path.
    EXPECT_EQ(lines[1] + lines[2], folder);
    EXPECT_EQ(lines[1].back(), '/');
    // Measured against the path's width, not 70, since the folder's lines may be longer than
    // ordinary ones.
    for (const auto& line : lines) EXPECT_LE(line.size(), platform::kMessageBoxPathLength) << line;
    EXPECT_EQ(lines[3], "is full.");
}

} // namespace
