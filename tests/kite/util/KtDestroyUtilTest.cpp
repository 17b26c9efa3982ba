/*
 * Exercises the cleanup helpers that destroy, dispose, pool or detach an object and return null
 * once it is given up, so that a caller can assign the result back to its own variable. Two small
 * fakes record the calls they receive. Tests that look at an object after cleanup keep a second
 * pointer to it, because the helper or the assignment clears the first. The child removal test
 * builds a real sprite tree and reads the links back.
 */
#include "kite/util/KtDestroyUtil.h"

#include "kite/math/KtPoint.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kite::KtDestroyUtil;

namespace {

struct Thing : kite::IKtDestroyable {
    int destroyed = 0;
    void destroy() override { ++destroyed; }
};

// Has just the members the dispose helpers are tested with: a size to compare and a flag that
// shows whether dispose ran.
struct FakeBitmap {
    int w, h;
    bool disposed = false;
    int width() const { return w; }
    int height() const { return h; }
    void dispose() { disposed = true; }
};

} // namespace

TEST(KtDestroyUtil, NullIsAcceptedEverywhere) {
    std::shared_ptr<Thing> none;
    std::vector<std::shared_ptr<Thing>>* noArray = nullptr;
    kite::KtPoint* noPoint = nullptr;
    EXPECT_EQ(KtDestroyUtil::destroy(none), nullptr);
    EXPECT_EQ(KtDestroyUtil::destroyArray(noArray), nullptr);
    EXPECT_EQ(KtDestroyUtil::put(noPoint), nullptr);
    // A bare nullptr carries no element type for a template to deduce, so the cast supplies one.
    EXPECT_EQ(KtDestroyUtil::putArray(static_cast<std::vector<kite::KtPoint*>*>(nullptr)), nullptr);
    EXPECT_EQ(KtDestroyUtil::dispose(std::shared_ptr<FakeBitmap>()), nullptr);
    EXPECT_EQ(KtDestroyUtil::disposeIfNotEqual(std::shared_ptr<FakeBitmap>(), 1, 1), nullptr);
    EXPECT_EQ(KtDestroyUtil::removeChild(nullptr, nullptr), nullptr);
}

TEST(KtDestroyUtil, DestroyAndAssignBack) {
    auto thing = std::make_shared<Thing>();
    // The second owner keeps the object alive after thing becomes null, so its counter can still
    // be read.
    auto keep = thing;
    thing = KtDestroyUtil::destroy(thing);
    EXPECT_EQ(thing, nullptr);
    EXPECT_EQ(keep->destroyed, 1);
}

TEST(KtDestroyUtil, DestroyArraySkipsNullsAndEmptiesTheSameVector) {
    auto a = std::make_shared<Thing>();
    auto b = std::make_shared<Thing>();
    std::vector<std::shared_ptr<Thing>> array{a, nullptr, b};
    auto* same = &array;
    KtDestroyUtil::destroyArray(array);
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(b->destroyed, 1);
    EXPECT_TRUE(same->empty());
}

TEST(KtDestroyUtil, PutArrayGivesPointsBack) {
    std::vector<kite::KtPoint*> points{kite::KtPoint::get(), nullptr, kite::KtPoint::get()};
    // Taken before the vector is emptied; the point object itself outlives putArray because it
    // goes back to the pool.
    auto first = points[0];
    KtDestroyUtil::putArray(points);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(first->inPool());
}

TEST(KtDestroyUtil, DisposeIfNotEqualKeepsOnlyAFittingBitmap) {
    auto fits = std::make_shared<FakeBitmap>(FakeBitmap{10, 20});
    EXPECT_EQ(KtDestroyUtil::disposeIfNotEqual(fits, 10, 20), fits);
    EXPECT_FALSE(fits->disposed);
    auto wide = std::make_shared<FakeBitmap>(FakeBitmap{10, 20});
    // A width of 10.5 does not match 10, so the wanted size is not cut to an integer before the
    // comparison.
    EXPECT_EQ(KtDestroyUtil::disposeIfNotEqual(wide, 10.5, 20), nullptr);
    EXPECT_TRUE(wide->disposed);
}

// Only a child of the parent comes out. Null, an object outside the parent,
// and what contains() finds but the parent cannot remove (itself, a
// grandchild) stay where they are, and nothing throws.
TEST(KtDestroyUtil, RemoveChildTakesOutOnlyAChildOfTheParent) {
    // Each role is also an index into tree, with NONE at the null entry, so a table row can name
    // its objects before they exist.
    enum Role { NONE, PARENT, CHILD, GRANDCHILD, STRANGER };
    struct Case {
        const char* name;
        Role parent;
        Role child;
        bool childComesOut;
    };
    const Case cases[] = {
        {"no parent", NONE, CHILD, false},
        {"no child", PARENT, NONE, false},
        {"not inside", PARENT, STRANGER, false},
        {"a child", PARENT, CHILD, true},
        {"a grandchild", PARENT, GRANDCHILD, false},
        {"the parent itself", PARENT, PARENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, because a successful removal changes the links.
        const std::shared_ptr<platform::Sprite> tree[] = {nullptr, std::make_shared<platform::Sprite>(),
                                                          std::make_shared<platform::Sprite>(),
                                                          std::make_shared<platform::Sprite>(),
                                                          std::make_shared<platform::Sprite>()};
        tree[PARENT]->addChild(tree[CHILD]);
        tree[CHILD]->addChild(tree[GRANDCHILD]);
        EXPECT_EQ(KtDestroyUtil::removeChild(tree[c.parent], tree[c.child]), nullptr);
        EXPECT_EQ(tree[CHILD]->parent(), c.childComesOut ? nullptr : tree[PARENT].get());
        EXPECT_EQ(tree[PARENT]->numChildren(), c.childComesOut ? 0 : 1);
        EXPECT_EQ(tree[GRANDCHILD]->parent(), tree[CHILD].get());
        EXPECT_EQ(tree[STRANGER]->parent(), nullptr);
    }
    // Raw pointers serve as well.
    auto parent = std::make_shared<platform::Sprite>();
    auto child = std::make_shared<platform::Sprite>();
    parent->addChild(child);
    KtDestroyUtil::removeChild(parent.get(), child.get());
    EXPECT_EQ(child->parent(), nullptr);
}
