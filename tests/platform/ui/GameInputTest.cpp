/*
 * Drives GameInput with a virtual SDL controller, so that no hardware is needed. A test attaches
 * or changes the pad, then calls pumpEvents(), and only after that looks at the device list, the
 * listeners' records or the control values. The device list is static and shared by all GameInput
 * objects, so each test ends with a shutdown.
 */
#include "platform/ui/GameInput.h"
#include "platform/ui/Mouse.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

using namespace platform;

namespace {

// Hands SDL's pending controller events to GameInput, as the event loop does.
void pumpEvents() {
    // Values set on a virtual joystick take effect only at an update, so this must come before the
    // events are polled.
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) GameInput::handleEvent(e);
}

class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GameInput::isSupported());
        // Drains events left from before the test, so they are not counted as its own.
        pumpEvents();
    }
    void TearDown() override { GameInput::shutdown(); }

    // A virtual controller with every axis and button SDL maps.
    int attach() {
        // The braces zero the whole description, leaving the callbacks and other unset fields
        // empty.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        // A fatal ASSERT can not be used in a function that returns a value, so callers assert the
        // index again before they go on.
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
};

} // namespace

TEST_F(GameInputTest, VirtualControllerShowsUpWithItsControlsAndValues) {
    GameInput input;
    std::vector<GameInputDevicePtr> added;
    input.addEventListener(GameInputEvent::DEVICE_ADDED,
                           [&](Event& e) { added.push_back(static_cast<GameInputEvent&>(e).device); });
    // Real controllers may be plugged in, so counts are compared with this number, and the new pad
    // is expected at this index, after them.
    int before = GameInput::numDevices();
    int index = attach();
    ASSERT_GE(index, 0);
    pumpEvents();
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(GameInput::numDevices(), before + 1);
    GameInputDevicePtr dev = GameInput::getDeviceAt(before);
    EXPECT_EQ(dev, added[0]);
    ASSERT_TRUE(dev->name().has_value());
    EXPECT_EQ(*dev->name(), "Test Pad");
    // Six axes come first and fifteen buttons after them, so button n is control 6 + n.
    ASSERT_EQ(dev->numControls(), 21);
    EXPECT_EQ(dev->getControlAt(0)->id(), "AXIS_0");
    EXPECT_EQ(dev->getControlAt(5)->id(), "AXIS_5");
    EXPECT_EQ(dev->getControlAt(6)->id(), "BUTTON_0");
    EXPECT_EQ(dev->getControlAt(20)->id(), "BUTTON_14");
    EXPECT_EQ(dev->getControlAt(21), nullptr);
    EXPECT_EQ(dev->getControlAt(-1), nullptr);

    // SDL finds only opened joysticks by instance id, so a result here also shows that GameInput
    // has opened the pad.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(dev->instanceId());
    ASSERT_NE(joy, nullptr);
    // Half of the axis range reads as about 0.5. The range is uneven, from -32768 to 32767, hence
    // the small tolerance when values are compared.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    pumpEvents();

    // Values are read only from an enabled device.
    EXPECT_EQ(dev->getControlAt(6)->value(), 0.0);
    dev->setEnabled(true);
    struct Case { int control; double value; };
    // Control 20 is 6 + 14, the right direction button. Controls 1 and 7 were not touched and must
    // read 0, which would show a value landing on a neighbour.
    for (const Case& c : {Case{0, 0.5}, Case{1, 0}, Case{3, -1}, Case{5, 1}, Case{6, 1}, Case{7, 0}, Case{20, 1}}) {
        SCOPED_TRACE(c.control);
        EXPECT_NEAR(dev->getControlAt(c.control)->value(), c.value, 1e-3);
    }

    std::vector<GameInputDevicePtr> removed;
    input.addEventListener(GameInputEvent::DEVICE_REMOVED,
                           [&](Event& e) { removed.push_back(static_cast<GameInputEvent&>(e).device); });
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pumpEvents();
    ASSERT_EQ(removed.size(), 1u);
    // The removal event carries the same device object as the arrival did, and the pointers held
    // here keep it usable after it has left the list.
    EXPECT_EQ(removed[0], dev);
    EXPECT_EQ(GameInput::numDevices(), before);
    EXPECT_EQ(dev->getControlAt(6)->value(), 0.0);  // a removed device reads nothing
}

TEST_F(GameInputTest, ControllersPresentAtStartAreListedWithoutEvents) {
    // Stops what SetUp started, so that the pad can be attached while GameInput is not running.
    GameInput::shutdown();
    // The joystick system is started directly, since attaching a virtual pad needs it. SDL counts
    // these starts, and the quit at the end gives this one back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int index = attach();
    ASSERT_GE(index, 0);
    GameInput input;  // starts the controller system and finds the pad
    int added = 0;
    input.addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event&) { ++added; });
    EXPECT_EQ(GameInput::numDevices(), 1);
    pumpEvents();  // SDL's own "added" for it is not a second device
    EXPECT_EQ(added, 0);
    EXPECT_EQ(GameInput::numDevices(), 1);
    SDL_JoystickDetachVirtual(index);
    pumpEvents();
    EXPECT_EQ(GameInput::numDevices(), 0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(MouseTest, HideAndShowWithoutAWindowAreKept) {
    // Visibility is remembered by Mouse itself, so it can be read back with no window to apply it
    // to.
    Mouse::hide();
    EXPECT_FALSE(Mouse::isVisible());
    Mouse::show();
    EXPECT_TRUE(Mouse::isVisible());
}
