#pragma once

#include "kite/input/IKtInputManager.h"
#include "kite/input/gamepad/IKtGameInput.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/util/KtSignal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

// Owns every gamepad (KtG::gamepads). Devices already connected and those
// that arrive later become gamepads with a model guessed from their names;
// a device that leaves takes its gamepad with it. A new device takes the
// first free id: one whose gamepad is gone or has no live device, so ids of
// the pads still in use never change.
//
//   KtG::gamepads->deviceConnected->add([](KtGamepadPtr pad) { ... });
//   if (auto pad = KtG::gamepads->lastActive) { ... }
//
// Made with kite::make<KtGamepadManager>() on the shared platform service,
// or with the service to listen to.
class KtGamepadManager : public IKtInputManager, public std::enable_shared_from_this<KtGamepadManager> {
public:
    static constexpr const char* CLASS_NAME = "kite.input.gamepad.KtGamepadManager";

    KtGamepadManager() = default;
    ~KtGamepadManager() override;
    KtGamepadManager(const KtGamepadManager&) = delete;
    KtGamepadManager& operator=(const KtGamepadManager&) = delete;

    void init(std::shared_ptr<IKtGameInput> gameInput = nullptr);

    // The game-input service of the platform, shared by every manager; made
    // on first use.
    static std::shared_ptr<IKtGameInput> sharedGameInput();

    // The first gamepad handed out by createByID while this was null.
    KtGamepadPtr firstActive;
    // The gamepad handed out last by createByID.
    KtGamepadPtr lastActive;
    // When set, the dead zone of every gamepad in place of its own.
    std::optional<double> globalDeadZone;
    // After a device has become a gamepad.
    std::shared_ptr<KtSignal1<KtGamepadPtr>> deviceConnected;
    // When a gamepad is removed, before it is destroyed.
    std::shared_ptr<KtSignal1<KtGamepadPtr>> deviceDisconnected;

    // Removes and destroys the gamepad at the id; nothing for an empty id.
    void removeByID(int id);
    // The gamepad at the id, made (with the model, XINPUT when none) when
    // there is none. Null, with a warning, for a negative id.
    KtGamepadPtr createByID(int id, std::optional<KtGamepadModel> model = std::nullopt);
    // Destroys every gamepad and stops listening to the service.
    void destroy() override;
    void reset() override;
    void update() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    const char* className() const override { return CLASS_NAME; }

    void onDeviceAdded(const KtGameInputDevicePtr& device);
    void onDeviceRemoved(const KtGameInputDevicePtr& device);
    // The device's index in the service's device list, or -1.
    int findGamepadIndex(const KtGameInputDevicePtr& device) const;
    // Makes a gamepad for a device of the service's list.
    void addGamepad(const KtGameInputDevicePtr& device);
    // Removes the gamepad bound to the device.
    void removeGamepad(const KtGameInputDevicePtr& device);
    static KtGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

    // The gamepad at the id, or null; never makes one.
    KtGamepadPtr getByID(int id) const;
    // Index = gamepad id; removed gamepads leave null holes.
    const std::vector<KtGamepadPtr>& gamepads() const { return gamepads_; }
    // In order of creation; a removed gamepad leaves a hole the next fills.
    const std::vector<KtGamepadPtr>& activeGamepads() const { return activeGamepads_; }
    // How many gamepads are live.
    int numActiveGamepads() const;

private:
    int firstFreeID() const;
    KtGamepadPtr gamepadOfDevice(const KtGameInputDevicePtr& device) const;
    void stopListening();

    std::shared_ptr<IKtGameInput> gameInput_;
    IKtGameInput::ListenerId addedListener_ = 0;
    IKtGameInput::ListenerId removedListener_ = 0;
    bool listening_ = false;
    std::vector<KtGamepadPtr> gamepads_;
    std::vector<KtGamepadPtr> activeGamepads_;
};

using KtGamepadManagerPtr = std::shared_ptr<KtGamepadManager>;

} // namespace kite
