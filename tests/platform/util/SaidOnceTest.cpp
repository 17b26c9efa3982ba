#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/text/Font.h"
#include "platform/util/SaidOnce.h"
#include "support/LogCapture.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace said_once = platform::said_once;
using testing_support::LogCapture;

class SaidOnceTest : public testing_support::FreshPlatformTest {};

TEST_F(SaidOnceTest, AKeyIsFirstOnceInItsScope) {
    EXPECT_TRUE(said_once::first("a", "x"));
    EXPECT_FALSE(said_once::first("a", "x"));
    EXPECT_TRUE(said_once::already("a", "x"));
    // The same key in another scope is another line.
    EXPECT_FALSE(said_once::already("b", "x"));
    EXPECT_TRUE(said_once::first("b", "x"));
    EXPECT_TRUE(said_once::first("a", "y"));
}

TEST_F(SaidOnceTest, ForgettingAScopeLeavesTheOthers) {
    said_once::first("a", "x");
    said_once::first("b", "x");
    said_once::forget("a");
    EXPECT_TRUE(said_once::first("a", "x"));
    EXPECT_FALSE(said_once::first("b", "x"));
}

// A fresh run says every line again: the platform's reset forgets all scopes.
TEST_F(SaidOnceTest, ThePlatformsResetForgetsEveryScope) {
    said_once::first("a", "x");
    said_once::first("saves", "y");
    platform::resetStatics();
    EXPECT_TRUE(said_once::first("a", "x"));
    EXPECT_TRUE(said_once::first("saves", "y"));
}

// Sounds decode off the main thread: of many threads asking at once, one is
// first.
TEST_F(SaidOnceTest, OfThreadsAskingAtOnceOneIsFirst) {
    std::vector<int> firsts(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&firsts, t] {
            for (int k = 0; k < 200; ++k) firsts[t] += said_once::first("race", std::to_string(k)) ? 1 : 0;
        });
    for (auto& th : threads) th.join();
    int total = 0;
    for (int n : firsts) total += n;
    EXPECT_EQ(total, 200);
}

// The platform's own lines that are said once go through the one record, so
// the reset brings them back.
TEST_F(SaidOnceTest, TheAssetAndFontLinesAreSaidOncePerRun) {
    struct Case {
        const char* name;
        std::function<void()> say;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"asset", [] { platform::Assets::report("Assets", "there is no IMAGE asset with id \"x\""); },
         "Assets: there is no IMAGE asset with id \"x\""},
        {"font name", [] { platform::chooseFont("No Such Face", false, false); },
         "text: no font named 'No Such Face'; the default face is used"},
        {"font file", [] { platform::Font::registerFont("/nonexistent/face.ttf"); },
         "text: cannot read font file '/nonexistent/face.ttf'; the default face is used"},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            LogCapture captured;
            c.say();
            c.say();
            EXPECT_EQ(captured.lines(), std::vector<std::string>{c.line}) << c.name << ", run " << run;
            platform::resetStatics();
        }
    }
}

} // namespace
