/*
 * Takes an SDL virtual controller through the platform's input layer to a manager and its gamepad,
 * from attachment to removal. Device changes arrive as SDL events, are handed to the platform's
 * game input and reach the manager's connect and disconnect signals. Every change to the virtual
 * pad must be followed by pumpEvents(), and button states then need manager->update() before they
 * are checked.
 */
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/KtPlatformGameInput.h"

#include "platform/app/MainThread.h"
#include "platform/ui/GameInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

using namespace kite;

namespace {

// One turn of the event loop: SDL's queue drained into the platform's game
// input (a change it has already heard of is ignored), then the main-thread
// queue run.
void pumpEvents() {
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) platform::GameInput::handleEvent(e);
    // Runs last, so that work queued while the events were handled is finished in the same turn.
    platform::MainThread::runPending();
}

class KtGamepadPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        initStatics();
        ASSERT_TRUE(platform::GameInput::isSupported());
        // Handles events that were already waiting, before a manager exists to hear of them.
        pumpEvents();
    }
    void TearDown() override { platform::GameInput::shutdown(); }
};

} // namespace

TEST_F(KtGamepadPlatformTest, VirtualControllerComesAndGoesAsAGamepad) {
    auto gameInput = std::make_shared<KtPlatformGameInput>();
    auto manager = make<KtGamepadManager>(gameInput);
    std::vector<KtGamepadPtr> connected, disconnected;
    manager->deviceConnected->add([&](KtGamepadPtr g) { connected.push_back(g); });
    manager->deviceDisconnected->add([&](KtGamepadPtr g) { disconnected.push_back(g); });
    ASSERT_EQ(manager->numActiveGamepads(), 0);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // With all axes and buttons of a game controller present, the SDL_CONTROLLER_ constants serve
    // directly as indexes into the virtual joystick further down.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // The words "Xbox 360" in the name are what makes the model XINPUT below.
    desc.name = "Xbox 360 Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pumpEvents();

    // Counts on no other controller being attached to the machine.
    EXPECT_EQ(gameInput->numDevices(), 1);
    ASSERT_EQ(connected.size(), 1u);
    KtGamepadPtr gamepad = connected[0];
    EXPECT_EQ(gamepad->id, 0);
    EXPECT_EQ(gamepad->get_model(), KtGamepadModel::XINPUT);
    EXPECT_EQ(manager->firstActive, gamepad);
    ASSERT_TRUE(gamepad->_device);
    EXPECT_TRUE(gamepad->_device->enabled());
    EXPECT_EQ(gamepad->_device->numControls(), 21);

    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // The axis is scaled by its maximum: 26214 / 32767 is about 0.80001, hence the tolerance of
    // 1e-3.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 26214);  // 0.8
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pumpEvents();
    manager->update();
    EXPECT_TRUE(gamepad->justPressed.get_A());
    EXPECT_TRUE(gamepad->justPressed.get_LEFT_STICK_RIGHT());
    EXPECT_NEAR(gamepad->analog.value.get_LEFT_STICK_X(), 0.8, 1e-3);
    EXPECT_NEAR(gamepad->analog.value.get_RIGHT_TRIGGER(), 1.0, 1e-3);
    EXPECT_EQ(gamepad->analog.value.get_LEFT_STICK_Y(), 0);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    pumpEvents();
    manager->update();
    EXPECT_TRUE(gamepad->justReleased.get_A());
    // The stick was not moved back, so its direction stays pressed while A is released.
    EXPECT_TRUE(gamepad->pressed.get_LEFT_STICK_RIGHT());

    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pumpEvents();
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], gamepad);
    EXPECT_FALSE(gamepad->connected);
    EXPECT_EQ(manager->getByID(0), nullptr);
    EXPECT_EQ(manager->firstActive, nullptr);

    // Done while the platform's game input is still running, since TearDown shuts that down.
    manager->destroy();
}
