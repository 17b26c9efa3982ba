/*
 * Checks the list of input managers: which ones are accepted, how one takes another's place, and
 * when they are reset or updated. A stub with a chosen class name stands in for real devices,
 * because the list tells managers apart by the last part of that name.
 */
#include "kite/system/frontEnds/InputFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kite::IKtInputManager;
using kite::InputFrontEnd;

namespace {

class CountingInput : public IKtInputManager {
public:
    // Keeps the pointer without copying the text, so the name must outlive the object; the string
    // literals used here do.
    explicit CountingInput(const char* name) : name_(name) {}
    int resets = 0, updates = 0;
    void reset() override { ++resets; }
    void update() override { ++updates; }
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
    const char* className() const override { return name_; }

private:
    const char* name_;
};

} // namespace

TEST(InputFrontEndTest, OneManagerPerSimpleClassName) {
    InputFrontEnd inputs;
    auto keys = std::make_shared<CountingInput>("kite.input.keyboard.KtKeyboard");
    auto sameName = std::make_shared<CountingInput>("game.KtKeyboard"); // other package, same simple name
    auto mouse = std::make_shared<CountingInput>("kite.input.mouse.KtMouse");
    EXPECT_EQ(inputs.add(keys), keys);
    EXPECT_EQ(inputs.add(sameName), sameName); // returned, not listed
    inputs.add(mouse);
    // A null manager is ignored and takes up no entry.
    inputs.add(std::shared_ptr<CountingInput>());
    ASSERT_EQ(inputs.list.size(), 2u);
    EXPECT_EQ(inputs.list[0], keys);
    EXPECT_EQ(inputs.list[1], mouse);
}

TEST(InputFrontEndTest, ReplaceKeepsThePlaceAndRefusesStrangers) {
    InputFrontEnd inputs;
    auto a = std::make_shared<CountingInput>("x.A");
    auto b = std::make_shared<CountingInput>("x.B");
    auto c = std::make_shared<CountingInput>("x.C");
    inputs.add(a);
    inputs.add(b);
    // The newcomer takes over the index of the one it replaces: {a, b} becomes {c, b}, so the
    // order of updates is kept.
    EXPECT_EQ(inputs.replace(a, c), c);
    EXPECT_EQ(inputs.list, (std::vector<std::shared_ptr<IKtInputManager>>{c, b}));
    // By now a is no longer listed, so the same call returns null and changes nothing.
    EXPECT_EQ(inputs.replace(a, c), nullptr);
    EXPECT_EQ(inputs.replace(nullptr, a), nullptr);
    EXPECT_EQ(inputs.list.size(), 2u);
}

TEST(InputFrontEndTest, StateSwitchResetsOnlyWhenAsked) {
    InputFrontEnd inputs;
    auto a = inputs.add(std::make_shared<CountingInput>("x.A"));
    inputs.onStateSwitch();
    EXPECT_EQ(a->resets, 1);
    // The flag governs state switches alone. An explicit reset still reaches the manager, which
    // brings the count from 1 to 2.
    inputs.resetOnStateSwitch = false;
    inputs.onStateSwitch();
    EXPECT_EQ(a->resets, 1);
    inputs.reset();
    EXPECT_EQ(a->resets, 2);
    inputs.update();
    EXPECT_EQ(a->updates, 1);
}
