/*
 * Tries out a callable wrapper that can be compared as well as called. Bound methods compare by
 * object and method, plain functions by the function itself, and lambdas by the wrapper they were
 * copied from. The null forms all equal an empty listener, and calling one throws, whereas a
 * binding to an expired shared object is silent.
 */
#include "kite/util/KtListener.h"

#include <gtest/gtest.h>

#include <memory>

using kite::Listener;

namespace {

struct ListenerCounter {
    virtual ~ListenerCounter() = default;
    int hits = 0;
    void hit() { ++hits; }
    void other() {}
};

struct SecondBase {
    virtual ~SecondBase() = default;
    int pad = 0;
};

// The counter base sits at a non-zero offset inside Derived.
struct Derived : SecondBase, ListenerCounter {};

int freeCalls = 0;
void freeFunction() { ++freeCalls; }
void otherFunction() {}

} // namespace

TEST(KtListener, BoundMethodEqualsEveryOtherBindingOfThatMethodToThatObject) {
    ListenerCounter a, b;
    Listener<void()> first(&a, &ListenerCounter::hit);
    Listener<void()> again(&a, &ListenerCounter::hit);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == Listener<void()>(&b, &ListenerCounter::hit));   // other object
    EXPECT_FALSE(first == Listener<void()>(&a, &ListenerCounter::other)); // other method
}

TEST(KtListener, SharedAndRawBindingsOfOneObjectAreEqual) {
    auto shared = std::make_shared<Derived>();
    // The conversion moves the pointer to the counter base, so its address differs from
    // shared.get(). Equality must therefore compare the object after the same conversion.
    ListenerCounter* asBase = shared.get();
    Listener<void()> raw(asBase, &ListenerCounter::hit);
    Listener<void()> viaShared(shared, &ListenerCounter::hit);
    EXPECT_TRUE(raw == viaShared);
}

TEST(KtListener, SharedBindingDoesNothingOnceObjectIsGone) {
    auto counter = std::make_shared<ListenerCounter>();
    Listener<void()> listener(counter, &ListenerCounter::hit);
    listener();
    EXPECT_EQ(counter->hits, 1);
    // This was the only owner, so the object dies here; the listener does not keep it alive.
    counter.reset();
    EXPECT_NO_THROW(listener());
}

TEST(KtListener, LambdaEqualsOnlyItsOwnCopies) {
    int calls = 0;
    auto body = [&calls] { ++calls; };
    Listener<void()> first(body);
    Listener<void()> copy = first;
    // Built from the same closure, yet it counts as a new lambda; only copying a Listener carries
    // the identity over.
    Listener<void()> sameBodyAgain(body);
    EXPECT_TRUE(first == copy);
    EXPECT_FALSE(first == sameBodyAgain);
    copy();
    EXPECT_EQ(calls, 1);
}

TEST(KtListener, PlainFunctionEqualsItself) {
    Listener<void()> a(&freeFunction);
    Listener<void()> b(freeFunction);
    // Passing the function or its address gives the same pointer, so both forms are equal.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Listener<void()>(&otherFunction));
    b();
    EXPECT_EQ(freeCalls, 1);
}

TEST(KtListener, NullForms) {
    void (*none)() = nullptr;
    ListenerCounter* noObject = nullptr;
    const Listener<void()> nulls[] = {Listener<void()>(), Listener<void()>(nullptr), Listener<void()>(none),
                                      Listener<void()>(std::function<void()>()),
                                      Listener<void()>(noObject, &ListenerCounter::hit)};
    for (const auto& listener : nulls) {
        EXPECT_FALSE(listener);
        EXPECT_TRUE(listener == nullptr);
        EXPECT_TRUE(listener == Listener<void()>());
    }
    EXPECT_THROW(nulls[0](), std::bad_function_call);
}

TEST(KtListener, PassesArgumentsAndReturnsResult) {
    Listener<int(int, int)> add([](int a, int b) { return a + b; });
    EXPECT_EQ(add(2, 3), 5);
}
