/*
 * Checks which folder is chosen for saves: an absolute XDG_DATA_HOME first, otherwise .local/share
 * under an absolute HOME, otherwise an error. Each test changes the two variables through
 * ScopedEnv, asks System for the folder, and has the old values put back on leaving the scope. The
 * environment belongs to the whole process, so these tests must not run at the same time in one
 * process.
 */
#include "platform/app/System.h"
#include "platform/errors/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using platform::System;

// Sets or unsets a variable for the scope, and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the setenv or unsetenv below may make the pointer
        // from getenv invalid.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set at all, which is different from set to "" and decides
    // whether the destructor sets or unsets it.
    std::optional<std::string> old_;
};

struct DataHomeCase {
    const char* name;
    std::optional<std::string> xdg;  // "@" stands for an absolute folder
    // True points HOME at a temporary folder, false unsets it.
    bool home;
    const char* expected;  // "xdg", "home" or "none"
};

class DataHomeTest : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(DataHomeTest, AnAbsoluteXdgDataHomeElseHomesLocalShare) {
    const DataHomeCase& c = GetParam();
    testing_support::TempDir xdg, home;
    // The "@" is replaced here because the temporary folder's path is known only at run time.
    // Other values pass through unchanged, so "" sets an empty variable while nullopt unsets it.
    ScopedEnv x("XDG_DATA_HOME", c.xdg == std::optional<std::string>("@") ? std::optional(xdg.str()) : c.xdg);
    ScopedEnv h("HOME", c.home ? std::optional(home.str()) : std::nullopt);
    const std::string expected = c.expected;
    if (expected == "none") {
        try {
            System::dataHome();
            ADD_FAILURE() << "a data folder was found";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), "There is no folder for the game's saves: neither XDG_DATA_HOME nor HOME "
                                             "names an absolute folder");
        }
        // Asking for an application's own folder must fail in the same way.
        EXPECT_THROW(System::storageDirectoryFor("Co", "App"), platform::Error);
        return;
    }
    const std::string base = expected == "xdg" ? xdg.str() + "/" : home.str() + "/.local/share/";
    EXPECT_EQ(System::dataHome(), base);
    EXPECT_EQ(System::storageDirectoryFor("Co", "App"), base + "Co/App/");
    // storageDirectoryFor does more than build the path: the folder must exist once it returns.
    EXPECT_TRUE(std::filesystem::is_directory(base + "Co/App"));
    // A relative value would resolve against the working directory, so this makes sure that no
    // such folder was created there.
    if (c.xdg && !c.xdg->empty() && *c.xdg != "@") {
        EXPECT_FALSE(std::filesystem::exists(*c.xdg));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataHomeTest,
    ::testing::Values(DataHomeCase{"Absolute", "@", true, "xdg"}, DataHomeCase{"AbsoluteWithoutHome", "@", false, "xdg"},
                      DataHomeCase{"Relative", "qb-relative-xdg/dir", true, "home"},
                      DataHomeCase{"Empty", "", true, "home"}, DataHomeCase{"Unset", std::nullopt, true, "home"},
                      DataHomeCase{"RelativeWithoutHome", "qb-relative-xdg/dir", false, "none"},
                      DataHomeCase{"NeitherSet", std::nullopt, false, "none"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& info) { return std::string(info.param.name); });

TEST(DataHomeTest, ARelativeHomeIsNoFolderEither) {
    ScopedEnv x("XDG_DATA_HOME", std::nullopt);
    ScopedEnv h("HOME", "relative/home");
    EXPECT_THROW(System::dataHome(), platform::Error);
}

} // namespace
