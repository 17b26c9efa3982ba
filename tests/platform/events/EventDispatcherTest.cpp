/*
 * Pins down the order and lifetime rules of event dispatch. Listeners are registered under a type
 * name with a phase flag and a priority, and each registration gives an id that later removes it.
 * Most of the tests change the listener list from inside a running listener: a removal takes
 * effect at once, while an addition waits for the next dispatch. The tests observe this through a
 * list of names in call order, and the last one destroys the dispatcher in mid-dispatch.
 */
#include "platform/events/EventDispatcher.h"
#include "platform/events/ProgressEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Collects the names of listeners in the order they run. The listeners it makes hold its address,
// so it must stay in place and outlive each dispatch that may call them; the name is copied into
// the listener.
struct Recorder {
    std::vector<std::string> calls;
    EventListener note(const std::string& name) {
        return [this, name](Event&) { calls.push_back(name); };
    }
};

} // namespace

TEST(EventDispatcher, HigherPriorityFirstThenRegistrationOrder) {
    EventDispatcher d;
    Recorder r;
    d.addEventListener("x", r.note("low"), false, -1);
    d.addEventListener("x", r.note("a0"), false, 0);
    d.addEventListener("x", r.note("high"), false, 5);
    d.addEventListener("x", r.note("b0"), false, 0);
    d.addEventListener("x", r.note("high2"), false, 5);
    Event e("x");
    d.dispatchEvent(e);
    // Priorities run 5, 0, -1, and equal ones keep the order of registration: high2 was added last
    // of all, yet comes directly after high and before a0.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"high", "high2", "a0", "b0", "low"}));
}

TEST(EventDispatcher, SetsTargetAndCurrentTargetAndReturnsNotPrevented) {
    EventDispatcher d;
    EventDispatcher* seenTarget = nullptr;
    EventDispatcher* seenCurrent = nullptr;
    d.addEventListener("complete", [&](Event& e) {
        seenTarget = e.target();
        seenCurrent = e.currentTarget();
        e.preventDefault();
    });
    Event plain("complete");
    EXPECT_TRUE(d.dispatchEvent(plain)); // not cancelable: preventDefault does nothing
    EXPECT_EQ(seenTarget, &d);
    EXPECT_EQ(seenCurrent, &d);
    // The third argument makes the event cancelable, so the same listener's preventDefault now
    // counts and dispatchEvent returns false.
    Event cancelable("complete", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalled) {
    EventDispatcher d;
    Recorder r;
    // Captured by reference, because the first listener is registered before this id exists; it is
    // filled in before the dispatch starts.
    ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        r.calls.push_back("first");
        d.removeEventListener("x", second);
    });
    second = d.addEventListener("x", r.note("second"));
    d.addEventListener("x", r.note("third"));
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "third"}));
}

TEST(EventDispatcher, ListenerRemovingItselfAndAllDuringDispatch) {
    EventDispatcher d;
    Recorder r;
    ListenerId self = 0;
    self = d.addEventListener("x", [&](Event&) {
        r.calls.push_back("self");
        d.removeEventListener("x", self);
        d.removeAllEventListeners("x");
    });
    d.addEventListener("x", r.note("later"));
    Event e("x");
    d.dispatchEvent(e);
    // The second dispatch finds nothing to call. In the first, "later" was removed before its
    // turn, so the running listener is the only one recorded.
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"self"}));
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    EventDispatcher d;
    Recorder r;
    bool added = false;
    d.addEventListener("x", [&](Event&) {
        r.calls.push_back("adder");
        // Without the flag each dispatch would register two more listeners.
        if (!added) {
            added = true;
            // Higher priority would sort before the running listener; still not called now.
            d.addEventListener("x", r.note("new-high"), false, 10);
            d.addEventListener("x", r.note("new-low"), false, -10);
        }
    });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"adder"}));
    r.calls.clear();
    // Now both additions take their sorted places: 10 before the adder's default 0, and -10 after
    // it.
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"new-high", "adder", "new-low"}));
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRest) {
    EventDispatcher d;
    Recorder r;
    d.addEventListener("keyDown", [&](Event& e) {
        r.calls.push_back("stopper");
        e.stopImmediatePropagation();
    }, false, 1);
    d.addEventListener("keyDown", r.note("skipped"));
    Event e("keyDown");
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stopper"}));
    // stopPropagation alone lets the current node's listeners finish.
    EventDispatcher d2;
    Recorder r2;
    d2.addEventListener("keyDown", [&](Event& ev) { r2.calls.push_back("a"); ev.stopPropagation(); });
    d2.addEventListener("keyDown", r2.note("b"));
    Event e2("keyDown");
    d2.dispatchEvent(e2);
    EXPECT_EQ(r2.calls, (std::vector<std::string>{"a", "b"}));
}

TEST(EventDispatcher, CaptureListenersAreSeparate) {
    EventDispatcher d;
    Recorder r;
    ListenerId capture = d.addEventListener("mouseUp", r.note("capture"), true);
    d.addEventListener("mouseUp", r.note("bubble"), false);
    Event e("mouseUp");
    d.dispatchEvent(e); // at the target only the non-capture listeners run
    EXPECT_EQ(r.calls, (std::vector<std::string>{"bubble"}));
    r.calls.clear();
    // Runs the capture listeners directly, which the dispatch above did not reach.
    d.invokeListeners(e, true);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"capture"}));
    // Removing with the wrong phase flag leaves the listener in place.
    d.removeEventListener("mouseUp", capture, false);
    r.calls.clear();
    d.invokeListeners(e, true);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"capture"}));
    // The id counts only together with its phase, so the flag must match the one given at
    // registration. The bubble listener stays, which is why the type still has a listener at the
    // end.
    d.removeEventListener("mouseUp", capture, true);
    r.calls.clear();
    d.invokeListeners(e, true);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(d.hasEventListener("mouseUp"));
}

TEST(EventDispatcher, NestedDispatchOfTheSameType) {
    EventDispatcher d;
    Recorder r;
    int depth = 0;
    ListenerId outer = 0;
    // The first call raises depth to 1 and dispatches again. Inside, "outer1" only records, while
    // "tail1" records and removes itself. Back in the first call, depth returns to 0 and this
    // listener removes itself; the first dispatch then skips the removed tail, so there is no
    // "tail0" and the list ends empty.
    outer = d.addEventListener("x", [&](Event&) {
        r.calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            ++depth;
            Event inner("x");
            d.dispatchEvent(inner);
            --depth;
            d.removeEventListener("x", outer);
        }
    });
    ListenerId tail = 0;
    tail = d.addEventListener("x", [&](Event&) {
        r.calls.push_back("tail" + std::to_string(depth));
        // The inner dispatch removes it: the outer one must not call it afterwards.
        if (depth == 1) d.removeEventListener("x", tail);
    });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"outer0", "outer1", "tail1"}));
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, UnknownIdsAndTypesAreIgnored) {
    EventDispatcher d;
    d.removeEventListener("none", 42);
    d.removeAllEventListeners("none");
    EXPECT_FALSE(d.hasEventListener("none"));
    // Calling an empty std::function would throw std::bad_function_call; registering one gives 0,
    // the value the tests above use for an id not yet assigned.
    EXPECT_EQ(d.addEventListener("x", EventListener{}), 0u);
    Event e("none");
    EXPECT_TRUE(d.dispatchEvent(e));
}

TEST(ProgressEvent, CarriesByteCounts) {
    EventDispatcher d;
    double loaded = -1, total = -1;
    d.addEventListener(ProgressEvent::PROGRESS, [&](Event& e) {
        // The cast is unchecked and holds only because the event dispatched below is a
        // ProgressEvent. The starting values of -1 would show a listener that was never called.
        auto& p = static_cast<ProgressEvent&>(e);
        loaded = p.bytesLoaded;
        total = p.bytesTotal;
    });
    ProgressEvent e(ProgressEvent::PROGRESS, false, false, 30, 120);
    EXPECT_EQ(e.type(), "progress");
    d.dispatchEvent(e);
    EXPECT_EQ(loaded, 30);
    EXPECT_EQ(total, 120);
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatcher) {
    auto d = std::make_unique<EventDispatcher>();
    int laterCalls = 0;
    // This destroys the dispatcher while its dispatchEvent is still on the stack. After the
    // listener returns, the dispatch must not touch its own members or call the second listener,
    // yet it still has to return a result.
    d->addEventListener("unload", [&](Event&) { d.reset(); });
    d->addEventListener("unload", [&](Event&) { ++laterCalls; });
    Event e("unload");
    EXPECT_TRUE(d->dispatchEvent(e));
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(laterCalls, 0);
}
