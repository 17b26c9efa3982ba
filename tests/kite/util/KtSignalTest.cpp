/*
 * Registers listeners on signals, notifies them and compares both the order of calls and the
 * handler list with what is expected. While a notification runs, a removal only joins a queue,
 * which is worked off when the pass that began it ends; outside a notification it acts at once.
 * Additions go straight to the end of the list, so the running pass still reaches them. Many tests
 * therefore dispatch twice: the first pass shows what was deferred, the second shows the settled
 * list. The later tests apply the same rules to nested dispatches, exceptions and signals
 * destroyed or released by their own listeners.
 */
#include "kite/util/KtSignal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kite;

namespace {

// Each method appends one letter, so the log shows both who was called and in which order. Tests
// that capture it by reference rely on it outliving the last dispatch.
struct SignalRecorder {
    std::string log;
    void a() { log += "A"; }
    void b() { log += "B"; }
    void c() { log += "C"; }
    void d() { log += "D"; }
};

// Turns a KtError into its message so that tests can compare the text. Other exception types pass
// through, and the marker text keeps "nothing thrown" apart from an empty message.
std::string signalError(const std::function<void()>& f) {
    try {
        f();
    } catch (const KtError& e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace

TEST(KtSignal, AddTwiceKeepsOneHandlerInItsFirstPlace) {
    SignalRecorder r;
    KtSignal0 s;
    s.add(&r, &SignalRecorder::a);
    s.add(&r, &SignalRecorder::b);
    // The same object and method match the first registration, so nothing is appended; otherwise
    // the log would read "ABA".
    s.add(&r, &SignalRecorder::a);
    EXPECT_EQ(s.handlers().size(), 2u);
    s.dispatch();
    EXPECT_EQ(r.log, "AB");
}

TEST(KtSignal, ConflictingRegistrationsRaiseInBothDirections) {
    SignalRecorder r;
    KtSignal0 s;
    Listener<void()> a(&r, &SignalRecorder::a);
    s.registerListener(a, true);
    EXPECT_EQ(signalError([&] { s.add(a); }), KtSignal0::kConflictMessage);
    EXPECT_EQ(std::string(KtSignal0::kConflictMessage),
              "You cannot addOnce() then add() the same listener without removing the relationship first.");
    // No notification is running, so the removal is immediate and the listener can be registered
    // as the other kind on the next line.
    s.remove(a);
    EXPECT_NO_THROW(s.add(a));
    EXPECT_EQ(signalError([&] { s.registerListener(a, true); }), KtSignal0::kConflictMessage);
    EXPECT_EQ(s.handlers().size(), 1u);  // unchanged by the failed call
    EXPECT_FALSE(s.handlers()[0]->dispatchOnce);
    s.remove(a);
    EXPECT_NO_THROW(s.addOnce(a));
}

TEST(KtSignal, NullsAndUnknownListenersDoNothing) {
    KtSignal0 s;
    s.add(nullptr);
    s.remove(nullptr);
    // A fresh lambda equals no registered listener, so there is nothing to remove.
    s.remove([] {});
    EXPECT_TRUE(s.handlers().empty());
    s.dispatch();  // no handlers: nothing, queue untouched
    EXPECT_EQ(s.numPending(), 0u);
}

TEST(KtSignal, TwoObjectsWithTheSameMethodAreTwoListeners) {
    SignalRecorder r1, r2;
    KtSignal0 s;
    s.add(&r1, &SignalRecorder::a);
    s.add(&r2, &SignalRecorder::a);
    s.add(&r1, &SignalRecorder::a);
    EXPECT_EQ(s.handlers().size(), 2u);
    s.remove(&r1, &SignalRecorder::a);  // a new binding names the old one
    s.dispatch();
    EXPECT_EQ(r1.log, "");
    EXPECT_EQ(r2.log, "A");
}

TEST(KtSignal, RemovalDuringNotificationWaitsUntilItEnds) {
    SignalRecorder r;
    KtSignal0 s;
    s.add([&] {
        r.a();
        // c stands later in the list, yet it is still called in this pass because its removal is
        // only queued: the first log is "ABC", the second "AB".
        s.remove(&r, &SignalRecorder::c);
    });
    s.add(&r, &SignalRecorder::b);
    s.add(&r, &SignalRecorder::c);
    // Fetched before the dispatch, since the handler can no longer be looked up once it is
    // removed.
    auto cHandler = s.getHandler(Listener<void()>(&r, &SignalRecorder::c));
    s.dispatch();
    EXPECT_EQ(r.log, "ABC");
    // Removal clears the handler's listener, so code that still holds the handler can tell that it
    // is no longer registered.
    EXPECT_EQ(cHandler->listener, nullptr);
    r.log.clear();
    s.dispatch();
    EXPECT_EQ(r.log, "AB");
}

TEST(KtSignal, AdditionDuringNotificationIsCalledInTheSamePass) {
    SignalRecorder r;
    KtSignal0 s;
    s.add([&] {
        r.a();
        // d is appended behind b while the pass is running, and the pass goes on to the new end of
        // the list.
        s.add(&r, &SignalRecorder::d);
    });
    s.add(&r, &SignalRecorder::b);
    s.dispatch();
    EXPECT_EQ(r.log, "ABD");
}

TEST(KtSignal, OneShotIsCalledOnceAndRemovedAfterTheOthers) {
    SignalRecorder r;
    KtSignal0 s;
    auto once = s.addOnce(&r, &SignalRecorder::a);
    size_t listedDuringFirstPass = 0;
    s.add([&] {
        r.b();
        // Zero means "not recorded yet", so the second pass cannot overwrite the size seen during
        // the first.
        if (!listedDuringFirstPass) listedDuringFirstPass = s.handlers().size();
    });
    s.dispatch();
    EXPECT_EQ(listedDuringFirstPass, 2u);  // still listed during the pass
    s.dispatch();
    EXPECT_EQ(r.log, "ABB");
    EXPECT_EQ(s.handlers().size(), 1u);
    EXPECT_EQ(once->listener, nullptr);
    EXPECT_TRUE(once->dispatchOnce);
}

TEST(KtSignal, OneShotThatRemovesItselfIsRemovedOnce) {
    SignalRecorder r;
    KtSignal0 s;
    // Declared before it is assigned, so that the lambda can capture by reference the very
    // listener it becomes part of.
    Listener<void()> self;
    self = Listener<void()>([&] {
        r.a();
        // The handler is now due for removal twice, by this call and as a one-shot. Only one
        // removal may take effect, and b must stay listed.
        s.remove(self);
    });
    s.registerListener(self, true);
    s.add(&r, &SignalRecorder::b);
    EXPECT_NO_THROW(s.dispatch());
    EXPECT_EQ(s.handlers().size(), 1u);
    EXPECT_EQ(r.log, "AB");
}

TEST(KtSignal, GetHandler) {
    SignalRecorder r;
    KtSignal0 s;
    // Lookup goes by object and method, so a newly built binding finds the handler made from
    // another one.
    auto handler = s.registerListener(Listener<void()>(&r, &SignalRecorder::a), false);
    EXPECT_EQ(s.getHandler(Listener<void()>(&r, &SignalRecorder::a)), handler);
    EXPECT_EQ(s.getHandler(Listener<void()>(&r, &SignalRecorder::b)), nullptr);
}

TEST(KtSignal, DestroyNullsEveryHandler) {
    SignalRecorder r;
    auto s = std::make_shared<KtSignal0>();
    auto h1 = s->registerListener(Listener<void()>(&r, &SignalRecorder::a), false);
    auto h2 = s->addOnce(&r, &SignalRecorder::b);
    s->destroy();
    EXPECT_EQ(h1->listener, nullptr);
    EXPECT_EQ(h2->listener, nullptr);
    EXPECT_TRUE(s->handlers().empty());
    EXPECT_TRUE(s->isDestroyed());
    s->dispatch();  // safe, does nothing
    // A destroyed signal ignores new listeners instead of coming back to life.
    s->add(&r, &SignalRecorder::c);
    EXPECT_TRUE(s->handlers().empty());
    EXPECT_EQ(r.log, "");
}

TEST(KtSignal, ArgumentsReachEveryListenerUnchanged) {
    KtSignal2<int, std::string> s;
    std::string seen;
    s.add([&](int n, std::string t) { seen += std::to_string(n) + t; });
    s.add([&](int n, std::string t) { seen += t + std::to_string(n); });
    s.dispatch(1, "x");
    EXPECT_EQ(seen, "1xx1");
}

// A nested notification must not make the outer one pass over a listener.
TEST(KtSignal, NestedNotificationSkipsNoListener) {
    SignalRecorder r;
    KtSignal0 s;
    int depth = 0;
    s.add([&] {
        r.a();
        // True only for the very first call, which limits the nesting to one level. By the second
        // top-level dispatch depth is already 2, so a only logs.
        if (depth++ == 0) {
            s.dispatch();
            s.remove(&r, &SignalRecorder::b);  // removal in the outer pass, after the inner one ended
        }
    });
    s.add(&r, &SignalRecorder::b);
    s.add(&r, &SignalRecorder::c);
    s.dispatch();
    // inner: A B C; outer continues: B (removed only at the end) then C.
    EXPECT_EQ(r.log, "AABCBC");
    r.log.clear();
    s.dispatch();
    EXPECT_EQ(r.log, "AC");
}

TEST(KtSignal, RemovalQueuedByTheOuterPassWaitsForItsEnd) {
    SignalRecorder r;
    KtSignal0 s;
    bool nested = false;
    s.add([&] {
        r.a();
        if (!nested) {
            nested = true;
            // Queued by the outer pass before the inner one starts. The inner pass still calls c
            // and leaves the queue alone when it ends; were it to process the queue, the outer
            // pass would be walking a list that shrank under it.
            s.remove(&r, &SignalRecorder::c);
            s.dispatch();
            EXPECT_EQ(s.handlers().size(), 3u);  // the inner end did not process the outer's queue
        }
    });
    s.add(&r, &SignalRecorder::b);
    s.add(&r, &SignalRecorder::c);
    s.dispatch();
    EXPECT_EQ(r.log, "AABCBC");
    EXPECT_EQ(s.handlers().size(), 2u);
}

TEST(KtSignal, OneShotIsCalledOnceEvenWhenItsSignalIsNotifiedInside) {
    KtSignal0 s;
    int calls = 0;
    // The handler has to count as used before its listener runs. Otherwise the inner dispatch
    // would call it again, and so on without end.
    s.addOnce([&] {
        ++calls;
        s.dispatch();
    });
    s.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.handlers().empty());
}

TEST(KtSignal, ThrowingListenerLeavesTheSignalUsable) {
    SignalRecorder r;
    KtSignal0 s;
    s.add([&] {
        r.a();
        // Queued before the throw, so the queue must be worked off even when an exception leaves
        // dispatch(). Two of three handlers remain: this lambda and b.
        s.remove(&r, &SignalRecorder::c);
        throw std::runtime_error("boom");
    });
    s.add(&r, &SignalRecorder::b);
    s.add(&r, &SignalRecorder::c);
    EXPECT_THROW(s.dispatch(), std::runtime_error);
    EXPECT_FALSE(s.isDispatching());
    EXPECT_EQ(s.numPending(), 0u);       // the queued removal was processed
    EXPECT_EQ(s.handlers().size(), 2u);
    s.remove(&r, &SignalRecorder::b);           // takes effect at once again
    EXPECT_EQ(s.handlers().size(), 1u);
}

TEST(KtSignal, ThrowingOneShotIsStillRemoved) {
    KtSignal0 s;
    int calls = 0;
    s.addOnce([&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    EXPECT_THROW(s.dispatch(), std::runtime_error);
    // The one-shot was used up by the call that threw, so this pass finds nothing to call.
    EXPECT_NO_THROW(s.dispatch());
    EXPECT_EQ(calls, 1);
}

TEST(KtSignal, ListenerMayDestroyTheSignalWhileItRuns) {
    auto s = std::make_shared<KtSignal0>();
    int later = 0;
    // Destroying the signal ends the running pass: the second listener is not called.
    s->add([&] { s->destroy(); });
    s->add([&] { ++later; });
    EXPECT_NO_THROW(s->dispatch());
    EXPECT_EQ(later, 0);
}

TEST(KtSignal, ListenerMayDropTheLastReferenceToItsSignal) {
    auto s = std::make_shared<KtSignal0>();
    std::weak_ptr<KtSignal0> weak = s;
    int later = 0;
    s->add([&] { s.reset(); });
    s->add([&] { ++later; });
    // The test must not hold a second shared_ptr, as that would keep the signal alive and weak
    // could not expire. Unlike destroy(), losing the last reference lets the pass finish, so the
    // second listener still runs.
    KtSignal0* raw = s.get();
    raw->dispatch();
    EXPECT_EQ(later, 1);  // the running notification kept its signal alive
    EXPECT_TRUE(weak.expired());
}

TEST(KtSignal, RemovedThenAddedAgainDuringOnePassEndsRemoved) {
    SignalRecorder r;
    KtSignal0 s;
    s.add([&] {
        s.remove(&r, &SignalRecorder::b);
        // b is still listed at this point, so adding it changes nothing, and the queued removal
        // then takes it out. Only the lambda is left.
        s.add(&r, &SignalRecorder::b);
    });
    s.add(&r, &SignalRecorder::b);
    s.dispatch();
    EXPECT_EQ(s.handlers().size(), 1u);
}

TEST(KtSignal, ListenerRemovingItselfAfterANestedNotificationSkipsNoOne) {
    SignalRecorder r;
    KtSignal0 s;
    Listener<void()> self;
    bool nested = false;
    self = Listener<void()>([&] {
        r.a();
        // The inner pass calls this listener too; returning here stops it from nesting again or
        // asking for its removal there.
        if (nested) return;
        nested = true;
        s.dispatch();
        s.remove(self);
    });
    s.add(self);
    s.add(&r, &SignalRecorder::b);
    s.add(&r, &SignalRecorder::c);
    s.dispatch();
    // inner: A B C; outer goes on with B and C although A asked to leave.
    EXPECT_EQ(r.log, "AABCBC");
    r.log.clear();
    s.dispatch();
    EXPECT_EQ(r.log, "BC");
}

TEST(KtSignal, SharedBindingNeitherKeepsItsObjectNorCallsItAfterwards) {
    auto r = std::make_shared<SignalRecorder>();
    std::weak_ptr<SignalRecorder> weak = r;
    KtSignal0 s;
    // A binding made from a shared_ptr does not own the object, so the later r.reset() really
    // destroys it.
    s.add(r, &SignalRecorder::a);
    s.dispatch();
    EXPECT_EQ(r->log, "A");
    s.remove(r.get(), &SignalRecorder::a);  // raw and shared bindings are the same listener
    EXPECT_TRUE(s.handlers().empty());
    s.add(r, &SignalRecorder::a);
    r.reset();
    EXPECT_TRUE(weak.expired());
    // The handler was not removed, but its object is gone; the call has to be skipped rather than
    // made on a dead object.
    EXPECT_NO_THROW(s.dispatch());
}
