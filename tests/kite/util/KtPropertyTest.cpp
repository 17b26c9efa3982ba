/*
 * Checks access to properties by name, where a dotted path is resolved to a target that is then
 * read or written as a number. A subclass answers findProperty from its own table first and then
 * asks its parent. Resolving walks the segments before the last and throws if one is not a live
 * object; problems with the last segment show up only at read or write. A target keeps a shared
 * child on its path alive.
 */
#include "kite/util/KtProperty.h"

#include "kite/KtError.h"
#include "kite/math/KtPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kite;

namespace {

// A small class hierarchy with the shapes of the engine's: a virtual setter
// that a subclass overrides, an Int, a read-only value, a plain field, a
// pooled point child, a shared child, and a non-numeric property.
class PropertyThing : public IKtProperties {
public:
    ~PropertyThing() override {
        // The point came from the pool through KtPoint::get, so it is given back rather than
        // deleted.
        if (scale_) scale_->put();
    }
    double get_alpha() const { return alpha_; }
    virtual double set_alpha(double v) { return alpha_ = v; }
    int32_t get_count() const { return count_; }
    int32_t set_count(int32_t v) { return count_ = v; }
    int32_t get_ID() const { return 42; }
    KtPoint* get_scale() const { return scale_; }
    std::shared_ptr<PropertyThing> get_child() const { return child_; }
    double plain = 0;

    KtPropertyRef findProperty(std::string_view name) override {
        using Table = KtPropertyTable<PropertyThing>;
        // Static, so the table is built once and shared by all instances; the object is supplied
        // to find on each lookup.
        static const Table table{
            Table::number("alpha", &PropertyThing::get_alpha, &PropertyThing::set_alpha),
            Table::number("count", &PropertyThing::get_count, &PropertyThing::set_count),
            Table::number("ID", &PropertyThing::get_ID),
            Table::number("plain", &PropertyThing::plain),
            Table::object("scale", &PropertyThing::get_scale),
            Table::object("child", &PropertyThing::get_child),
            Table::other("name"),
        };
        return table.find(this, name);
    }

    KtPoint* scale_ = KtPoint::get(1, 1);
    std::shared_ptr<PropertyThing> child_;
    double alpha_ = 1;
    int32_t count_ = 0;
};

class ClampedThing : public PropertyThing {
public:
    double set_alpha(double v) override { return PropertyThing::set_alpha(v > 1 ? 1 : v); }
    double extra = 5;

    KtPropertyRef findProperty(std::string_view name) override {
        using Table = KtPropertyTable<ClampedThing>;
        static const Table table{Table::number("extra", &ClampedThing::extra)};
        // A missing name gives a reference that tests false, which lets the lookup fall through to
        // the parent's table.
        if (auto found = table.find(this, name)) return found;
        return PropertyThing::findProperty(name);
    }
};

std::string propertyError(const std::function<void()>& f) {
    try {
        f();
    } catch (const KtError& e) {
        return e.message();
    }
    // Returned when nothing was thrown, so a missing error shows up as a message that does not
    // match.
    return "(no error)";
}

} // namespace

TEST(KtProperty, NumbersGoThroughTheMostDerivedSetter) {
    ClampedThing thing;
    auto target = resolvePropertyPath(thing, "alpha");
    // The table holds a pointer to PropertyThing::set_alpha, but calling a virtual method through
    // such a pointer picks the override, so 3 becomes 1.
    target.write(3);
    EXPECT_EQ(thing.get_alpha(), 1);  // the override clamped it
    EXPECT_EQ(target.read(), 1);
    resolvePropertyPath(thing, "extra").write(6);  // own table
    EXPECT_EQ(thing.extra, 6);
    resolvePropertyPath(thing, "plain").write(2.5);  // parent's table
    EXPECT_EQ(thing.plain, 2.5);
}

TEST(KtProperty, IntSettersReceiveCheckedConversions) {
    PropertyThing thing;
    auto count = resolvePropertyPath(thing, "count");
    // The fraction is dropped, NaN becomes 0 and 1e20 stops at the largest 32-bit value.
    count.write(7.9);
    EXPECT_EQ(thing.get_count(), 7);
    count.write(std::nan(""));
    EXPECT_EQ(thing.get_count(), 0);
    count.write(1e20);
    EXPECT_EQ(thing.get_count(), 2147483647);
}

TEST(KtProperty, DottedPathsReachChildObjects) {
    PropertyThing thing;
    thing.child_ = std::make_shared<PropertyThing>();
    auto sx = resolvePropertyPath(thing, "scale.x");
    // object() is the owner of the last segment, here the point and not thing.
    EXPECT_EQ(sx.object(), thing.get_scale());
    sx.write(4);
    EXPECT_EQ(thing.get_scale()->get_x(), 4);

    auto deep = resolvePropertyPath(thing, "child.scale.y");
    thing.child_.reset();  // the target keeps the shared child alive
    deep.write(9);
    EXPECT_EQ(deep.read(), 9);
}

TEST(KtProperty, ErrorsForMissingAndNonNumericNames) {
    PropertyThing thing;
    // An error on the way names both the segment and the whole path, while one in the last segment
    // names only that segment. A null child counts as a missing property, whereas the live scale
    // object is reported as not numeric.
    struct Case {
        std::function<void()> action;
        std::string message;
    } cases[] = {
        {[&] { resolvePropertyPath(thing, "nothing.x"); },
         "The object does not have the property \"nothing\" in \"nothing.x\""},
        {[&] { resolvePropertyPath(thing, "alpha.x"); },
         "The object does not have the property \"alpha\" in \"alpha.x\""},
        {[&] { resolvePropertyPath(thing, "child.x"); },  // null child
         "The object does not have the property \"child\" in \"child.x\""},
        {[&] { resolvePropertyPath(thing, "nothing").read(); }, "The object does not have the property \"nothing\""},
        {[&] { resolvePropertyPath(thing, "child").read(); }, "The object does not have the property \"child\""},
        {[&] { resolvePropertyPath(thing, "name").read(); }, "The property \"name\" is not numeric."},
        {[&] { resolvePropertyPath(thing, "scale").read(); }, "The property \"scale\" is not numeric."},
        {[&] { resolvePropertyPath(thing, "name").write(1); }, "The property \"name\" is not numeric."},
        {[&] { resolvePropertyPath(thing, "ID").write(1); }, "The property \"ID\" is read-only."},
    };
    for (const auto& c : cases) EXPECT_EQ(propertyError(c.action), c.message);
    EXPECT_EQ(resolvePropertyPath(thing, "ID").read(), 42);
}

TEST(KtProperty, LastSegmentIsNotCheckedWhenResolving) {
    PropertyThing thing;
    auto target = resolvePropertyPath(thing, "scale.z");
    // Resolving succeeds although a point has no z; only the read looks the name up.
    EXPECT_EQ(target.field(), "z");
    EXPECT_EQ(propertyError([&] { target.read(); }), "The object does not have the property \"z\"");
}

TEST(KtProperty, FindPropertyReportsKinds) {
    PropertyThing thing;
    EXPECT_EQ(thing.findProperty("alpha").kind(), KtPropertyKind::Number);
    EXPECT_TRUE(thing.findProperty("alpha").writable());
    EXPECT_FALSE(thing.findProperty("ID").writable());
    EXPECT_EQ(thing.findProperty("scale").kind(), KtPropertyKind::Object);
    // Other still means that the name exists, unlike Missing.
    EXPECT_EQ(thing.findProperty("name").kind(), KtPropertyKind::Other);
    EXPECT_EQ(thing.findProperty("zzz").kind(), KtPropertyKind::Missing);
    EXPECT_FALSE(thing.findProperty("zzz"));
}
