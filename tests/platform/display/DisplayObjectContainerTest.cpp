/*
 * Builds small trees of named sprites, some under a Stage, and checks child lists, parent and
 * stage links, and the order in which listeners run. The stage tests record what happens in a list
 * of strings and compare the whole list, so a missing, extra or misplaced call fails. Ownership
 * matters throughout: the tests hold shared pointers to the sprites, so objects survive removal
 * from their parent and even the end of the stage.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records "name:type" for stage events of every object it watches.
struct StageLog {
    std::vector<std::string> lines;
    void watch(const DisplayObjectPtr& o) {
        // The listener is stored on the object itself, so capturing the shared pointer would make
        // the object keep itself alive. The listeners also keep the address of this log, which
        // must not move or go away while watched objects can still enter or leave a stage.
        auto* raw = o.get();
        o->addEventListener(Event::ADDED_TO_STAGE, [this, raw](Event&) { lines.push_back(raw->name() + ":added"); });
        o->addEventListener(Event::REMOVED_FROM_STAGE,
                            [this, raw](Event&) { lines.push_back(raw->name() + ":removed"); });
    }
};

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

} // namespace

TEST(DisplayObjectContainerTest, StageEventsReachTheWholeSubtree) {
    auto stage = Stage::create(100, 100);
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    StageLog log;
    log.watch(a);
    log.watch(b);
    log.watch(c);
    stage->addChild(a);
    // Attaching only the root notifies its descendants as well, parents before children; removal
    // uses the same order.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:added", "b:added", "c:added"}));
    EXPECT_EQ(c->stage(), stage.get());
    log.lines.clear();
    stage->removeChild(a);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:removed", "b:removed", "c:removed"}));
    EXPECT_EQ(c->stage(), nullptr);
    // Off stage, moving things about sends nothing.
    log.lines.clear();
    // Both the old and the new parent are off stage, so c never enters or leaves one.
    b->removeChild(c);
    a->addChild(c);
    EXPECT_TRUE(log.lines.empty());
}

TEST(DisplayObjectContainerTest, AddingAChildWithAParentMovesIt) {
    auto p1 = named("p1"), p2 = named("p2"), c = named("c");
    p1->addChild(c);
    // There is no explicit removal from p1: adding to a new parent takes the child out of the old
    // one, so it never sits in two lists.
    p2->addChild(c);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(p2->getChildAt(0), c);
    EXPECT_EQ(c->parent(), p2.get());
    // Re-adding to the same parent puts it on top.
    auto d = named("d");
    p2->addChild(d);
    // The list goes from c, d to d, c. The child is taken out before it is appended, so the count
    // stays at 2.
    p2->addChild(c);
    EXPECT_EQ(p2->getChildIndex(c.get()), 1);
    EXPECT_EQ(p2->numChildren(), 2);
}

TEST(DisplayObjectContainerTest, IndexOperations) {
    auto p = named("p");
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(b);
    // The order becomes c, a, b here, then a, b, c after setChildIndex, and b, c once index 0 is
    // removed.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->getChildAt(0), c);
    p->setChildIndex(c, 2);
    EXPECT_EQ(p->getChildIndex(c.get()), 2);
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->removeChildAt(0), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(p->contains(c.get()));
    // A container counts as containing itself.
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_FALSE(p->contains(a.get()));
    // The failures covered are an index past the end, an insert position past the end, removing
    // something that is not a child, adding an ancestor to its own descendant, which would close a
    // loop, and adding null.
    EXPECT_THROW(p->getChildAt(5), Error);
    EXPECT_THROW(p->addChildAt(a, 9), Error);
    EXPECT_THROW(p->removeChild(a), Error);
    EXPECT_THROW(c->addChild(p), Error);
    EXPECT_THROW(p->addChild(nullptr), Error);
}

TEST(DisplayObjectContainerTest, CaptureTargetAndBubbleOrder) {
    auto stage = Stage::create(10, 10);
    auto a = named("a"), b = named("b");
    stage->addChild(a);
    a->addChild(b);
    std::vector<std::string> order;
    // Makes a listener that appends its label. The label is copied because the parameter is gone
    // by the time the listener runs; the list is shared by reference.
    auto rec = [&order](const std::string& what) { return [&order, what](Event&) { order.push_back(what); }; };
    stage->addEventListener("ping", rec("stage-capture"), true);
    stage->addEventListener("ping", rec("stage-bubble"));
    a->addEventListener("ping", rec("a-capture"), true);
    a->addEventListener("ping", rec("a-bubble"));
    b->addEventListener("ping", rec("b-target"));
    // A capture listener on the target itself is not called, so this label must never appear in
    // the results.
    b->addEventListener("ping", rec("b-capture-only"), true);
    Event bubbling("ping", true);
    b->dispatchEvent(bubbling);
    EXPECT_EQ(order, (std::vector<std::string>{"stage-capture", "a-capture", "b-target", "a-bubble", "stage-bubble"}));
    EXPECT_EQ(bubbling.target(), b.get());

    order.clear();
    Event flat("ping", false);
    // An event that does not bubble still runs the capture phase down to the target; only the way
    // back up is left out.
    b->dispatchEvent(flat);
    EXPECT_EQ(order, (std::vector<std::string>{"stage-capture", "a-capture", "b-target"}));

    order.clear();
    // Added after the recorder on the same object, so "a-capture" is still logged before
    // propagation stops. Neither the target nor the bubble phase is reached.
    a->addEventListener("ping", [](Event& e) { e.stopPropagation(); }, true);
    Event stopped("ping", true);
    b->dispatchEvent(stopped);
    EXPECT_EQ(order, (std::vector<std::string>{"stage-capture", "a-capture"}));
}

TEST(DisplayObjectContainerTest, ListenerRemovingItsTargetDuringDispatch) {
    auto stage = Stage::create(10, 10);
    auto a = named("a");
    stage->addChild(a);
    // Removing a cuts its link to the stage in the middle of the dispatch. The stage must still be
    // reached once, so the route cannot depend on parent links read after this listener has run.
    a->addEventListener("ping", [&](Event&) { stage->removeChild(a); });
    int bubbled = 0;
    stage->addEventListener("ping", [&](Event&) { ++bubbled; });
    Event e("ping", true);
    a->dispatchEvent(e);
    EXPECT_EQ(bubbled, 1);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayObjectContainerTest, ChildrenOutlivingTheStageForgetIt) {
    auto a = named("a"), b = named("b");
    a->addChild(b);
    {
        // This is the only shared pointer the test keeps to the stage, so the stage ends with the
        // block while a and b live on. Both must drop their stage link, and a its parent link, or
        // they would point at a destroyed object.
        auto stage = Stage::create(10, 10);
        stage->addChild(a);
        ASSERT_EQ(b->stage(), stage.get());
    }
    EXPECT_EQ(a->stage(), nullptr);
    EXPECT_EQ(b->stage(), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
}
