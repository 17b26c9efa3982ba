/*
 * Checks what a stage does with an exception handed to handleError: listeners on
 * uncaughtErrorEvents see it as a cancelable event, and unless one prevents the default it is
 * thrown on to the caller. Errors travel as std::exception_ptr, so a test can compare the object
 * that comes out with the one put in.
 */
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::exception_ptr errorOf(const std::string& text) { return std::make_exception_ptr(std::runtime_error(text)); }

TEST(StageUncaughtErrorTest, OffByDefault) {
    Stage stage(64, 48);
    // The tests below leave this switch off and still see their events, so it does not gate a
    // direct call of handleError.
    EXPECT_FALSE(stage.uncaughtErrorEventsEnabled());
    stage.setUncaughtErrorEventsEnabled(true);
    EXPECT_TRUE(stage.uncaughtErrorEventsEnabled());
}

// A listener that prevents the default has handled the error: nothing is
// thrown, and the program goes on.
TEST(StageUncaughtErrorTest, ACancelledErrorEndsThere) {
    Stage stage(64, 48);
    std::vector<std::string> seen;
    stage.uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        auto& error = static_cast<UncaughtErrorEvent&>(e);
        seen.push_back(error.text());
        EXPECT_TRUE(e.cancelable());
        e.preventDefault();
    });
    EXPECT_NO_THROW(stage.handleError(errorOf("document refused")));
    EXPECT_EQ(seen, std::vector<std::string>{"document refused"});
}

// Unhandled, the same error goes on to whoever runs the program.
TEST(StageUncaughtErrorTest, AnUnhandledErrorIsThrownOn) {
    Stage stage(64, 48);
    int seen = 0;
    stage.uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event&) { ++seen; });
    const std::exception_ptr error = errorOf("document refused");
    try {
        stage.handleError(error);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "document refused");
        // Equal pointers mean the same exception object; a copy or a wrapper with the same message
        // would pass the line above but fail here.
        EXPECT_EQ(std::current_exception(), error);
    }
    EXPECT_EQ(seen, 1);
    // With no listener at all, too.
    Stage bare(64, 48);
    EXPECT_THROW(bare.handleError(error), std::runtime_error);
    // A null pointer stands for no error, and std::rethrow_exception must not be given one.
    EXPECT_NO_THROW(bare.handleError(nullptr));
}

TEST(StageUncaughtErrorTest, AnErrorWithoutAMessageIsNamedUnknown) {
    // An int has no what() to read, so the text falls back to a fixed wording.
    UncaughtErrorEvent event(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, std::make_exception_ptr(42));
    EXPECT_EQ(event.text(), "unknown error");
}

} // namespace
