/*
 * Checks tweens that drive named numeric properties of an object. Creation resolves the owner in a
 * dotted path and stores one _propertyInfos entry per property; start values are read later, when
 * the run begins after any delay. A running step then computes start + range * progress and writes
 * it through the setter, which for alpha is recorded in alphaWrites. Calls to set_alpha made by a
 * test are recorded too, so the list is cleared before the tween's own writes are compared.
 */
#include "kite/tweens/misc/VarTween.h"

#include "../KtTweenTestSupport.h"
#include "kite/KtError.h"
#include "kite/KtObject.h"
#include "kite/tweens/KtTweenType.h"

using namespace kite;
using kite::testing::Target;
using kite::testing::TweenFixture;

namespace {

class VarTweenTest : public TweenFixture {
protected:
    std::shared_ptr<Target> target = std::make_shared<Target>();

    // Returns the message of a thrown KtError, or an empty string when nothing is thrown, so a
    // case can also check that no error came. Other exception types pass through and fail the
    // test.
    std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const KtError& error) {
            return error.message();
        }
        return "";
    }
};

TEST_F(VarTweenTest, WritesThroughTheSetterAndEndsExactly) {
    target->set_alpha(10);
    target->alphaWrites.clear();
    auto tween = KtTween::tween(target, {{"alpha", 20}}, 1);
    steps(4, 0.25);
    EXPECT_EQ(target->alphaWrites, (std::vector<double>{12.5, 15, 17.5, 20}));
    EXPECT_FALSE(listed(tween));
}

TEST_F(VarTweenTest, StartDelayReadsStartValuesLate) {
    TweenOptions options;
    options.startDelay = 0.5;
    auto tween = KtTween::tween(target, {{"alpha", 1}}, 1, options);
    steps(2, 0.25);
    EXPECT_TRUE(target->alphaWrites.empty());
    // NaN marks a start value that has not been read yet: two steps of 0.25 only use up the delay.
    EXPECT_TRUE(std::isnan(tween->_propertyInfos[0].startValue));
    target->set_alpha(0.5);  // changed during the delay: the run starts here
    target->alphaWrites.clear();
    steps(1, 0.25);
    EXPECT_EQ(target->alphaWrites, (std::vector<double>{0.5 + 0.5 * 0.25}));
}

TEST_F(VarTweenTest, DottedPathTweensTheChildThroughItsSetter) {
    auto tween = KtTween::tween(target, {{"scale.x", 3}, {"alpha", 2}}, 1);
    ASSERT_EQ(tween->_propertyInfos.size(), 2u);
    EXPECT_EQ(tween->_propertyInfos[0].field(), "x");
    EXPECT_EQ(tween->_propertyInfos[0].object(), &target->scalePoint);
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(target->scalePoint.get_x(), 2);
    EXPECT_DOUBLE_EQ(target->get_alpha(), 1);
    // The owner was looked up once: a new scale object is not tweened.
    KtPoint replacement(0, 0);
    target->scale = &replacement;
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(target->scalePoint.get_x(), 3);
    EXPECT_DOUBLE_EQ(replacement.get_x(), 0);
}

TEST_F(VarTweenTest, LoopingJumpsBackToTheFirstStartValues) {
    TweenOptions options;
    options.type = KtTweenType::LOOPING;
    target->set_alpha(0);
    KtTween::tween(target, {{"alpha", 1}}, 1, options);
    steps(2, 0.5);
    target->alphaWrites.clear();
    steps(1, 0.5);
    // The second step ends the first round at 1. The next round starts from the stored 0 and gives
    // 0.5; reading alpha afresh would run from 1 to 1 and write 1.
    EXPECT_EQ(target->alphaWrites, (std::vector<double>{0.5}));
}

TEST_F(VarTweenTest, PropertyChangedDuringTheRunIsOverwritten) {
    KtTween::tween(target, {{"alpha", 1}}, 1);
    steps(1, 0.25);
    target->set_alpha(99);
    steps(1, 0.25);
    // The value comes from the stored start and range, not from the current property: 0 + 1 * 0.5,
    // whatever was set in between.
    EXPECT_DOUBLE_EQ(target->get_alpha(), 0.5);
}

TEST_F(VarTweenTest, ErrorTexts) {
    // Owners along the path are looked up at creation, but the last name is read only when the run
    // starts, so its errors surface at the first update.
    struct Case {
        const char* path;
        std::string text;
        bool atCreation;
    };
    const Case cases[] = {
        {"missing.x", "The object does not have the property \"missing\" in \"missing.x\"", true},
        {"name.x", "The object does not have the property \"name\" in \"name.x\"", true},
        {"scale.x.y", "The object does not have the property \"x\" in \"scale.x.y\"", true},
        {"missing", "The object does not have the property \"missing\"", false},
        {"scale.z", "The object does not have the property \"z\"", false},
        {"name", "The property \"name\" is not numeric.", false},
        {"broken", "The property \"broken\" is not numeric.", false},
    };
    for (const Case& c : cases) {
        std::shared_ptr<VarTween> tween;
        std::string created = errorOf([&] { tween = KtTween::tween(target, {{c.path, 1}}, 1); });
        if (c.atCreation) {
            EXPECT_EQ(created, c.text) << c.path;
            continue;
        }
        EXPECT_EQ(created, "") << c.path;
        EXPECT_EQ(errorOf([&] { manager->update(0.25); }), c.text) << c.path;
        EXPECT_DOUBLE_EQ(tween->_secondsSinceStart, 0) << "the error comes before the timing step";
        // Empties the manager so that the next case's update meets only its own tween.
        manager->clear();
    }
}

TEST_F(VarTweenTest, RecordOfEndValues) {
    auto record = KtRecord::make();
    record->set("alpha", 4.0);
    // An empty dynamic counts as an end value of 0: range is 0 before any step has run, and y ends
    // at 0.
    record->set("scale.y", KtDynamic());
    // Created without properties, so both entries counted below come from the record.
    auto tween = manager->tween(target, KtTweenValues{}, 1);
    tween->tween(target, record, 1);
    ASSERT_EQ(tween->_propertyInfos.size(), 2u);
    EXPECT_DOUBLE_EQ(tween->_propertyInfos[1].range, 0);
    steps(1, 1);
    EXPECT_DOUBLE_EQ(target->get_alpha(), 4);
    EXPECT_DOUBLE_EQ(target->scalePoint.get_y(), 0);
    auto other = kite::make<VarTween>();
    EXPECT_EQ(errorOf([&] { other->tween(target, std::shared_ptr<KtRecord>(), 1); }),
              "Unsupported properties container - use an object containing key/value pairs.");
}

TEST_F(VarTweenTest, NoPropertiesWritesNothingAndKeepsTime) {
    int completed = 0;
    TweenOptions options;
    options.onComplete = [&](KtTween&) { ++completed; };
    auto tween = KtTween::tween(target, {}, 1, options);
    steps(4, 0.25);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(target->alphaWrites.empty());
    EXPECT_FALSE(listed(tween));
}

TEST_F(VarTweenTest, CancelFromASetterStopsTheWrites) {
    std::shared_ptr<VarTween> tween = KtTween::tween(target, {{"alpha", 1}, {"scale.x", 5}}, 1);
    // onUpdate runs before the properties are written in the same step. Cancelling there means
    // that neither alpha nor scale.x is touched, and the tween lets go of its target.
    tween->onUpdate = [](KtTween& self) { self.cancel(); };
    steps(1, 0.25);
    EXPECT_TRUE(target->alphaWrites.empty());
    EXPECT_DOUBLE_EQ(target->scalePoint.get_x(), 1);
    EXPECT_EQ(tween->_object, nullptr);
}

TEST_F(VarTweenTest, EngineObjectsThroughTheirSetters) {
    auto object = kite::make<KtObject>(10.0, 0.0, 4.0, 4.0);
    KtTween::tween(object, {{"x", 20}, {"velocity.x", 8}}, 1);
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(object->get_x(), 15);
    EXPECT_DOUBLE_EQ(object->velocity->get_x(), 4);
}

TEST_F(VarTweenTest, DestroyDropsTheTarget) {
    auto tween = KtTween::tween(target, {{"alpha", 1}}, 1);
    tween->destroy();
    EXPECT_EQ(tween->_object, nullptr);
    EXPECT_TRUE(tween->_properties.empty());
    EXPECT_TRUE(tween->_propertyInfos.empty());
}

} // namespace
