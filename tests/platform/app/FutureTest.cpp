/*
 * Checks how a Promise's result reaches the listeners and then steps of its Future, for values,
 * errors and exceptions. On the main thread the result is delivered before complete or fail
 * returns. From another thread it is queued until MainThread::runPending is called on the main
 * thread.
 */
#include "platform/app/Future.h"
#include "platform/app/MainThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

using namespace platform;

TEST(Future, WithValueRunsListenersAtOnce) {
    auto f = Future<int>::withValue(7);
    EXPECT_TRUE(f.isComplete());
    int seen = 0;
    // The value is already there, so the listener runs inside this call, before the check below.
    f.onComplete([&](const int& v) { seen = v; });
    EXPECT_EQ(seen, 7);
    bool errorCalled = false;
    f.onError([&](const std::string&) { errorCalled = true; });
    EXPECT_FALSE(errorCalled);
}

TEST(Future, ThenChainsValues) {
    Promise<int> p;
    auto chained = p.future()
                       .then([](const int& v) { return Future<std::string>::withValue(std::to_string(v * 2)); })
                       .then([](const std::string& s) { return Future<std::size_t>::withValue(s.size()); });
    EXPECT_FALSE(chained.isDone());
    // Runs both steps before returning: 50 is doubled to "100", whose length is 3.
    p.complete(50); // "100"
    ASSERT_TRUE(chained.isComplete());
    EXPECT_EQ(chained.value(), 3u);
}

TEST(Future, ErrorPassesDownTheChainSkippingSteps) {
    Promise<int> p;
    int stepsRun = 0;
    auto chained = p.future()
                       .then([&](const int& v) { ++stepsRun; return Future<int>::withValue(v); })
                       .then([&](const int& v) { ++stepsRun; return Future<int>::withValue(v); });
    std::string seen;
    chained.onError([&](const std::string& m) { seen = m; });
    p.fail("broken");
    EXPECT_EQ(stepsRun, 0);
    EXPECT_TRUE(chained.isError());
    EXPECT_EQ(seen, "broken");
    // Reading the value of a failed future throws instead of giving a default.
    EXPECT_THROW(chained.value(), Error);
}

TEST(Future, FailedInnerFutureFailsTheChain) {
    auto chained = Future<int>::withValue(1).then([](const int&) { return Future<int>::withError("inner"); });
    ASSERT_TRUE(chained.isError());
    EXPECT_EQ(chained.error(), "inner");
}

TEST(Future, ExceptionInAStepFailsTheChain) {
    // The exception's text becomes the error, and the step after it is skipped.
    auto chained = Future<int>::withValue(1)
                       .then([](const int&) -> Future<int> { throw std::runtime_error("step threw"); })
                       .then([](const int& v) { return Future<int>::withValue(v + 1); });
    ASSERT_TRUE(chained.isError());
    EXPECT_EQ(chained.error(), "step threw");
}

TEST(Future, CompletionFromAWorkerIsDeliveredByRunPending) {
    ASSERT_TRUE(MainThread::isMainThread());
    // Clears whatever is already queued, so that the count of 1 below belongs to this test alone.
    MainThread::runPending();
    Promise<int> p;
    auto f = p.future();
    std::thread::id listenerThread;
    f.onComplete([&](const int&) { listenerThread = std::this_thread::get_id(); });
    // The lambda holds a copy of the promise, and completing the copy completes f as well.
    std::thread worker([p]() mutable { p.complete(9); });
    // After the join the completion has surely been queued, so the checks below do not depend on
    // timing.
    worker.join();
    EXPECT_FALSE(f.isDone()); // queued, not yet delivered
    EXPECT_EQ(MainThread::runPending(), 1);
    ASSERT_TRUE(f.isComplete());
    EXPECT_EQ(f.value(), 9);
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
}

// The first result stays: neither a second value nor a later failure replaces it.
TEST(Future, SecondCompletionIsIgnored) {
    Promise<int> p;
    p.complete(1);
    p.complete(2);
    p.fail("late");
    EXPECT_EQ(p.future().value(), 1);
    EXPECT_FALSE(p.future().isError());
}
