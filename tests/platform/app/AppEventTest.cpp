/*
 * Checks two small containers of the application: an event's list of listeners, which may change
 * while it is being dispatched, and the metadata, which keeps its keys in the order they were
 * first written.
 */
#include "platform/app/AppEvent.h"
#include "platform/app/ApplicationMeta.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(AppEventTest, ListenersRunInOrderAndMayRemoveThemselves) {
    AppEvent<int> ev;
    std::vector<int> calls;
    AppEvent<int>::Id second = 0;
    ev.add([&](int v) { calls.push_back(v); });
    second = ev.add([&](int v) {
        calls.push_back(v * 10);
        ev.remove(second);
    });
    // The second argument makes the listener run once: 100 is recorded for the first value, and no
    // 200 follows.
    ev.add([&](int v) { calls.push_back(v * 100); }, true);
    ev.dispatch(1);
    ev.dispatch(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 100, 2}));
}

TEST(AppEventTest, AListenerAddedDuringADispatchWaitsForTheNext) {
    AppEvent<> ev;
    int late = 0;
    // The second dispatch adds another listener, which has to wait in turn, so late is 1 and not
    // 2.
    ev.add([&] { ev.add([&] { ++late; }); });
    ev.dispatch();
    EXPECT_EQ(late, 0);
    ev.dispatch();
    EXPECT_EQ(late, 1);
}

TEST(ApplicationMetaTest, KeepsTheOrderOfWritingAndReplacesInPlace) {
    ApplicationMeta meta;
    meta["build"] = "35";
    meta["company"] = "Velmora";
    meta["file"] = "QuorletBrindory";
    meta["build"] = "36";
    ASSERT_EQ(meta.size(), 3u);
    EXPECT_EQ(meta.entries()[0], (ApplicationMeta::Entry{"build", "36"}));
    EXPECT_EQ(meta.entries()[2].first, "file");
    EXPECT_EQ(meta.get("company").value_or(""), "Velmora");
    EXPECT_FALSE(meta.get("name").has_value());
}

} // namespace
