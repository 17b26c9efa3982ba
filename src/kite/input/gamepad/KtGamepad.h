#pragma once

#include "kite/input/gamepad/IKtGameInputDevice.h"
#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadAttachment.h"
#include "kite/input/gamepad/KtGamepadButton.h"
#include "kite/input/gamepad/KtGamepadDeadZoneMode.h"
#include "kite/input/gamepad/KtGamepadModel.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogList.h"
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"
#include "kite/input/gamepad/lists/KtGamepadMotionValueList.h"
#include "kite/input/gamepad/lists/KtGamepadPointerValueList.h"
#include "kite/input/gamepad/mappings/KtGamepadMapping.h"
#include "kite/util/IKtDestroyable.h"

#include <memory>
#include <optional>
#include <vector>

namespace kite {

class KtGamepadManager;

// One connected game controller. Each step update reads every control of
// its device into a button under the control's raw id (pressed while the
// value is outside the dead zone), turns stick movement into four digital
// direction buttons per stick, and advances all buttons. Queries by input id
// go through the mapping of the model:
//
//   if (pad->justPressed.get_A()) jump();
//   double x = pad->analog.value.get_LEFT_STICK_X();
//
// Made by the manager with kite::make<KtGamepad>(id, manager, model).
class KtGamepad : public IKtDestroyable {
public:
    KtGamepad();
    KtGamepad(const KtGamepad&) = delete;
    KtGamepad& operator=(const KtGamepad&) = delete;

    // A missing model is XINPUT, a missing attachment NONE.
    void init(int id = 0, const std::weak_ptr<KtGamepadManager>& manager = {},
              std::optional<KtGamepadModel> model = std::nullopt,
              std::optional<KtGamepadAttachment> attachment = std::nullopt);

    int id = 0;
    KtGamepadModel detectedModel = KtGamepadModel::XINPUT;
    KtGamepadMappingPtr mapping;
    bool connected = true;
    KtGamepadDeadZoneMode deadZoneMode = KtGamepadDeadZoneMode::INDEPENDENT_AXES;

    KtGamepadButtonList pressed;
    KtGamepadButtonList released;
    KtGamepadButtonList justPressed;
    KtGamepadButtonList justReleased;
    KtGamepadAnalogList analog;
    KtGamepadMotionValueList motion;
    KtGamepadPointerValueList pointer;

    // The owner, source of the global dead zone.
    std::weak_ptr<KtGamepadManager> manager;
    // The gamepad's own dead zone, used while the manager sets none.
    double _deadZone = 0.15;
    // The device whose controls are read; bound by the manager.
    KtGameInputDevicePtr _device;
    // Index = raw id; holes are null.
    std::vector<KtGamepadButtonPtr> buttons;

    KtGamepadModel get_model() const { return model_; }
    // Changes the model and makes a new mapping for it; detectedModel stays.
    KtGamepadModel set_model(KtGamepadModel model);
    KtGamepadAttachment get_attachment() const { return attachment_; }
    // The extension plugged into the controller; the mapping follows it.
    KtGamepadAttachment set_attachment(KtGamepadAttachment attachment);
    // The manager's global dead zone when set, else _deadZone.
    double get_deadZone() const;

    // The button of a raw id, made when missing. Null for a raw id that is
    // neither a control of the device nor a stick direction of the model:
    // -1 and the odd ids some tables hold find no button and grow nothing.
    KtGamepadButtonPtr getButton(int rawID);
    // The existing button of a raw id, or null; never makes one.
    KtGamepadButtonPtr findButton(int rawID) const;
    // Whether the raw id's button exists and has the state.
    bool checkRaw(int rawID, int status) const;
    // Whether the input id's button (through the mapping) has the state.
    bool checkStatus(int inputID, int status) const;

    void update();
    // Every button back to RELEASED.
    void reset();
    void destroy() override;

    // The dead-zoned value of the input's control, always per axis.
    double getAxis(int inputID) const;
    bool isAxisForAnalogStick(int rawID) const;
    double getYAxisRaw(const KtGamepadAnalogStickPtr& stick) const;
    // The control's value, sign-corrected for flipped stick axes; 0 without
    // a device, for a disabled one and outside its controls.
    double getAxisValue(int axis) const;
    // A stick's axes with the dead zone of deadZoneMode; 0 for no stick.
    double getAnalogXAxisValue(const KtGamepadAnalogStickPtr& stick) const;
    double getAnalogYAxisValue(const KtGamepadAnalogStickPtr& stick) const;
    // The axis's value when the whole stick is out of the dead zone, else 0.
    double getAnalogAxisValueCircular(const KtGamepadAnalogStickPtr& stick, int axis) const;
    // The axis's value when it is out of the dead zone, else 0.
    double getAnalogAxisValueIndependent(int axis) const;
    // The mapping's stick for LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK.
    KtGamepadAnalogStickPtr getAnalogStick(int inputID) const;

    // Presses and releases a stick's direction buttons as the axis crosses
    // the stick's threshold.
    void handleAxisMove(int axis, double newValue, double oldValue);
    void handleAxisMoveSub(const KtGamepadAnalogStickPtr& stick, int axis, double newValue, double oldValue,
                           double sign = 1);

    KtGamepadMappingPtr createMappingForModel(KtGamepadModel model) const;

private:
    bool isStickDirection(int rawID) const;
    KtGamepadAnalogStickPtr stickOfAxis(int axis) const;

    KtGamepadModel model_ = KtGamepadModel::XINPUT;
    KtGamepadAttachment attachment_ = KtGamepadAttachment::NONE;
};

using KtGamepadPtr = std::shared_ptr<KtGamepad>;

} // namespace kite
