/*
 * Checks Path, which works on path text alone, without needing the named files to exist. normalize
 * is driven by a table of named cases, and join is expected to give normalised text as well. The
 * other tests split a path into its parts, end a folder in one slash, and check that childPath
 * refuses a name that isSafeFileName would refuse, so the result stays inside the folder.
 */
#include "platform/util/Path.h"

#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <utility>

using platform::Path;

namespace {

// name becomes the suffix of the generated test's name, so it must be unique and made of letters
// and digits.
struct Case {
    const char* name;
    const char* input;
    const char* expected;
};

class NormalizeTest : public ::testing::TestWithParam<Case> {};

TEST_P(NormalizeTest, GivesExpectedText) {
    EXPECT_EQ(Path::normalize(GetParam().input), GetParam().expected) << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeTest,
    ::testing::Values(
        // The engine save's folder: storage dir + "/../../../" + company.
        Case{"EngineSaveFolder", "D/Velmora/QuorletBrindory/" "/../../../" "Velmora", "D/Velmora"},
        Case{"EngineSaveFolderAtHome", "/home/u/.local/share/Velmora/QuorletBrindory//../../../Velmora",
             "/home/u/.local/share/Velmora"},
        Case{"EngineSaveFolderWithBackslashes", "D\\Velmora\\QuorletBrindory\\/../../../Velmora", "D/Velmora"},
        Case{"Plain", "a/b/c", "a/b/c"},
        Case{"Backslashes", "a\\b\\c", "a/b/c"},
        Case{"DotSegments", "a/./b/.", "a/b"},
        Case{"DotDotInside", "a/b/../c", "a/c"},
        Case{"LeadingDotDot", "../a", "../a"},
        Case{"TwoLeadingDotDots", "../../a", "../../a"},
        Case{"DotDotPastTheStart", "a/../../b", "../b"},
        Case{"DotDotAlone", "..", ".."},
        Case{"DotAlone", ".", ""},
        Case{"Empty", "", ""},
        Case{"Root", "/", "/"},
        Case{"Absolute", "/a/b", "/a/b"},
        Case{"AbsoluteDotDot", "/a/../b", "/b"},
        // The leading empty segment is listed, so ".." can remove it.
        Case{"DotDotAtTheRoot", "/..", ""},
        Case{"DoubleSlash", "a//b", "a/b"},
        Case{"TripleSlashAndTrailingSlash", "a///b/", "a/b/"},
        Case{"LeadingDoubleSlash", "//a", "/a"},
        Case{"TrailingSlash", "a/b/", "a/b/"},
        // An empty segment counts as a segment for "..".
        Case{"DotDotAfterAnEmptySegment", "a/b//..", "a/b"},
        Case{"Url", "http://host/x", "http://host/x"},
        Case{"DriveLetter", "c:\\dir\\\\file", "c:/dir/file"},
        Case{"SchemeWithTripleSlash", "a:///b//c", "a:///b/c"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PathTest, JoinDropsEmptyPartsAndNormalises) {
    EXPECT_EQ(Path::join({"/data/Velmora/QuorletBrindory/", "quorlets"}), "/data/Velmora/QuorletBrindory/quorlets");
    EXPECT_EQ(Path::join({"B", "quorlets", "", "id.png"}), "B/quorlets/id.png");
    EXPECT_EQ(Path::join({"B", "quorlets", "kitchen", "id.png"}), "B/quorlets/kitchen/id.png");
    EXPECT_EQ(Path::join({"B/", "quorlets", "released/id.png"}), "B/quorlets/released/id.png");
    EXPECT_EQ(Path::join({"B\\x", ".", "..", "y"}), "B/y");
    // Empty parts have to go before the slashes are put in: two empty parts joined by a slash
    // would give "/", the root, instead of an empty path.
    EXPECT_EQ(Path::join({"", ""}), "");
    EXPECT_EQ(Path::join({}), "");
}

TEST(PathTest, PartsOfAPath) {
    struct PartsCase {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* extension;
        const char* withoutExtension;
    };
    // The extension starts after the last dot of the file name, so the dot in "a.dir/file" does
    // not count. An empty extension does not mean that there is no dot: "a/trailing." has one, and
    // withoutExtension drops it. The directory of "/x.y" is "/", not empty, which would make it a
    // relative path.
    const PartsCase cases[] = {
        {"B/quorlets/{A}.png", "B/quorlets", "{A}.png", "png", "B/quorlets/{A}"},
        {"a/b.tar.gz", "a", "b.tar.gz", "gz", "a/b.tar"},
        {"a.dir/file", "a.dir", "file", "", "a.dir/file"},
        {"file.PNG", "", "file.PNG", "PNG", "file"},
        {"/x.y", "/", "x.y", "y", "/x"},
        {"a/.hidden", "a", ".hidden", "hidden", "a/"},
        {"a/trailing.", "a", "trailing.", "", "a/trailing"},
        {"dir/", "dir", "", "", "dir/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path::directory(c.path), c.directory) << c.path;
        EXPECT_EQ(Path::fileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(Path::extension(c.path), c.extension) << c.path;
        EXPECT_EQ(Path::withoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST(PathTest, WithTrailingSlashEndsAFolderInOneSlash) {
    const std::pair<const char*, const char*> folderAndPath[] = {
        {"/data/saves", "/data/saves/"}, {"/data/saves/", "/data/saves/"}, {"relative", "relative/"}, {"/", "/"},
        // The working folder stays the working folder, never the root.
        {"", ""}};
    for (const auto& [dir, expected] : folderAndPath) EXPECT_EQ(Path::withTrailingSlash(dir), expected) << '"' << dir << '"';
}

TEST(PathTest, SafeFileNames) {
    // Just the exact names "." and ".." are refused for their dots; "..." and ".hidden" are
    // ordinary names.
    for (const char* ok : {"{0A1B2C3D-0000-4000-8000-000000000000}.png", "game.json", "a b", "...", ".hidden"}) {
        EXPECT_TRUE(Path::isSafeFileName(ok)) << ok;
    }
    // The list holds std::string rather than const char* because the last name contains a NUL and
    // needs its length of 3; as a C string it would be the acceptable "a".
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../x"),
                            std::string("a/b"), std::string("a\\b"), std::string("/abs"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(Path::isSafeFileName(bad)) << bad;
    }
}

TEST(PathTest, ChildPathKeepsTheNameInsideItsFolder) {
    EXPECT_EQ(Path::childPath("B/quorlets", "x.png"), "B/quorlets/x.png");
    EXPECT_EQ(Path::childPath("B/quorlets/", "x.png"), "B/quorlets/x.png");
    try {
        // Joining alone would not keep this name inside: "B/quorlets/../../etc.png" normalises to
        // "etc.png", outside B. So the name must be refused, not cleaned up.
        Path::childPath("B/quorlets", "../../etc.png");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Unsafe file name: \"../../etc.png\"");
    }
    EXPECT_THROW(Path::childPath("B", ".."), platform::Error);
    EXPECT_THROW(Path::childPath("B", ""), platform::Error);
    EXPECT_THROW(Path::childPath("B", std::string("a\0b", 3)), platform::Error);
}

} // namespace
