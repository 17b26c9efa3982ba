/*
 * Checks how KtGamepadManager ties devices to gamepads as they come and go. A FakeGameInput sends
 * the added and removed events, the manager creates or removes gamepads in answer, and the fixture
 * records its two signals in vectors. The tests follow the rules for ids, for the active list with
 * its holes, and for firstActive and lastActive. Tests that need pads present at construction, or
 * a manager with a shorter life, build their own instead of calling start().
 */
#include "kite/input/gamepad/FakeGameInput.h"

#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepadManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kite;
using kite::test::FakeGameInput;

namespace {

class KtGamepadManagerTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    void TearDown() override {
        // Tests that never call start() leave manager null.
        // DestroyDestroysEveryPadAndStopsListening has already called destroy() by now, so the
        // manager must accept a second call.
        if (manager) manager->destroy();
        initStatics();
    }

    void start() {
        manager = make<KtGamepadManager>(input);
        // Subscribing is possible only after construction, so pads listed before start() would not
        // appear in connected.
        manager->deviceConnected->add([this](KtGamepadPtr g) { connected.push_back(g); });
        manager->deviceDisconnected->add([this](KtGamepadPtr g) { disconnected.push_back(g); });
    }

    std::shared_ptr<FakeGameInput> input = std::make_shared<FakeGameInput>();
    KtGamepadManagerPtr manager;
    std::vector<KtGamepadPtr> connected;
    std::vector<KtGamepadPtr> disconnected;
};

} // namespace

TEST_F(KtGamepadManagerTest, PadsPresentAtStartBecomeGamepadsInListOrder) {
    auto first = input->plugInSilently("Wireless Controller");
    auto second = input->plugInSilently("Xbox 360 Controller");
    int signalled = 0;
    auto early = make<KtGamepadManager>(input);
    // Connected during construction, before anyone could subscribe.
    early->deviceConnected->add([&](KtGamepadPtr) { ++signalled; });
    EXPECT_EQ(signalled, 0);
    ASSERT_EQ(early->gamepads().size(), 2u);
    // The id follows the place in the device list, and the model follows from the device's name.
    EXPECT_EQ(early->getByID(0)->_device, first);
    EXPECT_EQ(early->getByID(0)->get_model(), KtGamepadModel::PS4);
    EXPECT_EQ(early->getByID(1)->get_model(), KtGamepadModel::XINPUT);
    EXPECT_EQ(early->firstActive, early->getByID(0));
    EXPECT_EQ(early->lastActive, early->getByID(1));
    // Fake devices start disabled, so it was the manager that enabled this one.
    EXPECT_TRUE(first->enabled());
    early->destroy();
}

TEST_F(KtGamepadManagerTest, ArrivingDeviceBecomesAGamepadWithItsIdAndSignal) {
    start();
    auto device = input->plugIn("Pro Controller");
    // The fake calls its listeners inside plugIn(), so the gamepad and its signal are here without
    // an update().
    ASSERT_EQ(connected.size(), 1u);
    KtGamepadPtr gamepad = connected[0];
    EXPECT_EQ(gamepad->id, 0);
    EXPECT_EQ(gamepad->_device, device);
    EXPECT_EQ(gamepad->get_model(), KtGamepadModel::SWITCH_PRO);
    EXPECT_EQ(manager->getByID(0), gamepad);
    EXPECT_EQ(manager->firstActive, gamepad);
    EXPECT_EQ(manager->lastActive, gamepad);
    EXPECT_EQ(manager->numActiveGamepads(), 1);
}

TEST_F(KtGamepadManagerTest, LeavingDeviceTakesItsGamepadWithSignalBeforeDestroy) {
    start();
    auto a = input->plugIn();
    auto b = input->plugIn();
    // Holding the pointer keeps the gamepad alive after the manager drops it, so its connected
    // flag can still be read below.
    KtGamepadPtr padA = manager->getByID(0);
    bool connectedWhenSignalled = false;
    // The lambda refers to a local variable but stays subscribed until TearDown(). That works
    // because destroy() sends no deviceDisconnected for the remaining pad.
    manager->deviceDisconnected->add([&](KtGamepadPtr g) { connectedWhenSignalled = g->connected; });
    input->unplug(a);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], padA);
    EXPECT_TRUE(connectedWhenSignalled);
    EXPECT_FALSE(padA->connected);
    EXPECT_EQ(manager->getByID(0), nullptr);
    // firstActive is cleared, not passed on to the pad that remains.
    EXPECT_EQ(manager->firstActive, nullptr);
    EXPECT_EQ(manager->lastActive, manager->getByID(1));
    // The place in the active list stays as a null hole, so the size is still 2 and pad 1 keeps
    // its index.
    ASSERT_EQ(manager->activeGamepads().size(), 2u);
    EXPECT_EQ(manager->activeGamepads()[0], nullptr);
}

TEST_F(KtGamepadManagerTest, NewDeviceTakesTheFirstFreeIdAndLeavesLivePadsAlone) {
    start();
    auto a = input->plugIn("Xbox 360 Controller");
    auto b = input->plugIn("Wireless Controller");
    KtGamepadPtr padB = manager->getByID(1);
    input->unplug(a);
    // b is now first in the platform's list; the newcomer must not take
    // over b's gamepad.
    auto c = input->plugIn("Pro Controller");
    // The device list is now b, c, so c has index 1 there but id 0 in the manager. List indexes
    // and gamepad ids must not be mixed up.
    EXPECT_EQ(padB->_device, b);
    EXPECT_EQ(padB->get_model(), KtGamepadModel::PS4);
    EXPECT_TRUE(padB->connected);
    KtGamepadPtr padC = manager->getByID(0);
    ASSERT_NE(padC, nullptr);
    EXPECT_EQ(padC->_device, c);
    EXPECT_EQ(padC->get_model(), KtGamepadModel::SWITCH_PRO);
    // The new gamepad fills the hole in the active list.
    EXPECT_EQ(manager->activeGamepads()[0], padC);
    EXPECT_EQ(manager->activeGamepads().size(), 2u);

    // Removing b leaves c alone too.
    input->unplug(b);
    EXPECT_EQ(manager->getByID(0), padC);
    EXPECT_TRUE(padC->connected);
    // Id 1 became free when b left, so d takes it although c is now first in the device list.
    auto d = input->plugIn();
    EXPECT_EQ(manager->getByID(1)->_device, d);
    EXPECT_EQ(manager->numActiveGamepads(), 2);
}

TEST_F(KtGamepadManagerTest, ARepeatedReportKeepsTheDeviceOnItsGamepad) {
    start();
    auto a = input->plugIn();
    // The device is already bound, so a second report neither makes another gamepad nor signals
    // again.
    input->notify(IKtGameInput::DEVICE_ADDED, a);
    EXPECT_EQ(manager->numActiveGamepads(), 1);
    EXPECT_EQ(connected.size(), 1u);
}

TEST_F(KtGamepadManagerTest, UnknownDevicesAndNullAreIgnored) {
    start();
    // The name is one the manager knows, but the device was never plugged in. A device missing
    // from the service's list is ignored whatever its name.
    auto stranger = std::make_shared<kite::test::FakeGameInputDevice>("Xbox 360 Controller");
    input->notify(IKtGameInput::DEVICE_ADDED, stranger);
    input->notify(IKtGameInput::DEVICE_ADDED, nullptr);
    input->notify(IKtGameInput::DEVICE_REMOVED, nullptr);
    input->notify(IKtGameInput::DEVICE_REMOVED, stranger);
    EXPECT_TRUE(manager->gamepads().empty());
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(manager->findGamepadIndex(stranger), -1);
    EXPECT_EQ(manager->findGamepadIndex(nullptr), -1);
}

TEST_F(KtGamepadManagerTest, CreateByIdGrowsWithHolesAndReturnsExistingPadsUnchanged) {
    start();
    KtGamepadPtr three = manager->createByID(3, KtGamepadModel::OUYA);
    // Asking for id 3 grows the list to four places, with 0 to 2 left null.
    ASSERT_EQ(manager->gamepads().size(), 4u);
    EXPECT_EQ(manager->getByID(0), nullptr);
    EXPECT_EQ(three->get_model(), KtGamepadModel::OUYA);
    KtGamepadPtr one = manager->createByID(1);
    EXPECT_EQ(one->get_model(), KtGamepadModel::XINPUT);
    // firstActive keeps the first pad created, even though its id is higher, while lastActive
    // moves to the latest one.
    EXPECT_EQ(manager->firstActive, three);
    EXPECT_EQ(manager->lastActive, one);
    // The pad exists, so the PS4 model passed here is ignored. The call still makes this pad
    // lastActive.
    EXPECT_EQ(manager->createByID(3, KtGamepadModel::PS4), three);
    EXPECT_EQ(three->get_model(), KtGamepadModel::OUYA);
    EXPECT_EQ(manager->lastActive, three);
    EXPECT_TRUE(connected.empty());  // only devices signal

    EXPECT_EQ(manager->createByID(-1), nullptr);
    EXPECT_EQ(manager->gamepads().size(), 4u);

    // A device binds to the first gamepad without a device.
    auto device = input->plugIn("Wireless Controller");
    // Id 0 is still a hole and comes before pads 1 and 3, which have no device either, so a new
    // gamepad is made there.
    EXPECT_EQ(manager->getByID(0)->_device, device);
}

TEST_F(KtGamepadManagerTest, RemoveByIdOnEmptyOrOutOfRangeIdsChangesNothing) {
    start();
    input->plugIn();
    manager->createByID(2);
    // With pads at 0 and 2, id 1 is a hole, 5 and 100 lie past the end, and -1 is negative.
    for (int id : {1, 5, -1, 100}) manager->removeByID(id);
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(manager->numActiveGamepads(), 2);
    EXPECT_NE(manager->lastActive, nullptr);
    manager->removeByID(2);
    // Removal signals even for a pad that never had a device, although creating it sent no
    // deviceConnected.
    EXPECT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(manager->lastActive, nullptr);  // not replaced by another pad
    EXPECT_NE(manager->firstActive, nullptr);
}

TEST_F(KtGamepadManagerTest, UpdateResetAndFocusReachEveryGamepad) {
    start();
    auto a = input->plugIn();
    auto b = input->plugIn();
    // Both pads use the XInput model, where raw 6 is A and raw 7 is B.
    a->set(6, 1);
    b->set(7, 1);
    manager->update();
    EXPECT_TRUE(manager->getByID(0)->justPressed.get_A());
    EXPECT_TRUE(manager->getByID(1)->justPressed.get_B());
    manager->onFocus();
    EXPECT_TRUE(manager->getByID(0)->pressed.get_A());
    manager->onFocusLost();
    // The controls are still held at 1, so losing focus clears the gamepads' state, not the
    // devices'.
    EXPECT_FALSE(manager->getByID(0)->pressed.get_A());
    EXPECT_FALSE(manager->getByID(1)->pressed.get_B());
    // With the controls still at 1, this step can read the presses again, which gives reset()
    // something to clear.
    manager->update();
    manager->reset();
    EXPECT_FALSE(manager->getByID(1)->pressed.get_B());
    EXPECT_STREQ(manager->className(), "kite.input.gamepad.KtGamepadManager");
}

TEST_F(KtGamepadManagerTest, DestroyDestroysEveryPadAndStopsListening) {
    start();
    input->plugIn();
    input->plugIn();
    KtGamepadPtr pad = manager->getByID(0);
    manager->destroy();
    EXPECT_FALSE(pad->connected);
    EXPECT_TRUE(manager->gamepads().empty());
    EXPECT_EQ(manager->firstActive, nullptr);
    EXPECT_EQ(manager->lastActive, nullptr);
    // destroy() disconnects the pads without a signal, unlike an unplugged device or removeByID().
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(input->listenerCount(IKtGameInput::DEVICE_ADDED), 0u);
    EXPECT_EQ(input->listenerCount(IKtGameInput::DEVICE_REMOVED), 0u);
    input->plugIn();
    EXPECT_TRUE(manager->gamepads().empty());
}

TEST_F(KtGamepadManagerTest, ADroppedManagerStopsListening) {
    {
        // destroy() is not called: the manager's destructor alone must remove the listeners. The
        // count of 1 also shows that the fixture's own manager was never started.
        auto dropped = make<KtGamepadManager>(input);
        EXPECT_EQ(input->listenerCount(IKtGameInput::DEVICE_ADDED), 1u);
    }
    EXPECT_EQ(input->listenerCount(IKtGameInput::DEVICE_ADDED), 0u);
    input->plugIn();  // reaches no freed manager
}
