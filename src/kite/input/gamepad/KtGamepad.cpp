/*
 * Turns the raw control values of one device into button states and dead-zoned axis values. Once
 * per step, update copies each control into the button of the same raw id, lets stick axes drive
 * extra direction buttons, and then advances the whole button list. Queries run the other way: an
 * input id goes through the mapping to a raw id, which is looked up among the buttons or read
 * straight from the device. Without a mapping, queries by input id answer false or 0, and without
 * a device update does nothing.
 */
#include "kite/input/gamepad/KtGamepad.h"

#include "kite/KtMake.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/mappings/LogitechMapping.h"
#include "kite/input/gamepad/mappings/MFiMapping.h"
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/OUYAMapping.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/PSVitaMapping.h"
#include "kite/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "kite/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "kite/input/gamepad/mappings/SwitchProMapping.h"
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"

#include <cmath>

namespace kite {

KtGamepad::KtGamepad()
    : pressed(KtInputStatus::PRESSED, this), released(KtInputStatus::RELEASED, this),
      justPressed(KtInputStatus::JUST_PRESSED, this), justReleased(KtInputStatus::JUST_RELEASED, this),
      analog(this), motion(this), pointer(this) {}

// Leaves _device alone: the owner binds it afterwards, and the first update then makes a button
// for each control. Clearing the list drops states held from an earlier use.
void KtGamepad::init(int id_, const std::weak_ptr<KtGamepadManager>& manager_,
                     std::optional<KtGamepadModel> model, std::optional<KtGamepadAttachment> attachment) {
    buttons.clear();
    _deadZone = 0.15;
    deadZoneMode = KtGamepadDeadZoneMode::INDEPENDENT_AXES;
    id = id_;
    connected = true;
    manager = manager_;
    // The attachment comes before the mapping so the first mapping already
    // reads the extension the gamepad was made with.
    attachment_ = attachment.value_or(KtGamepadAttachment::NONE);
    model_ = model.value_or(KtGamepadModel::XINPUT);
    mapping = createMappingForModel(model_);
    // UNKNOWN is stored as given, although its mapping is the XInput one.
    detectedModel = model_;
}

// Existing buttons stay, since they are filed by raw id and the device is the same; only the path
// from input id to raw id changes.
KtGamepadModel KtGamepad::set_model(KtGamepadModel model) {
    model_ = model;
    mapping = createMappingForModel(model);
    return model_;
}

KtGamepadAttachment KtGamepad::set_attachment(KtGamepadAttachment attachment) {
    attachment_ = attachment;
    // The value is stored as well as passed on, so a mapping made by a later set_model starts with
    // the same extension.
    if (mapping) mapping->set_attachment(attachment);
    return attachment_;
}

double KtGamepad::get_deadZone() const {
    // The owner may be gone, and then the gamepad's own value counts. A global dead zone of 0 is
    // still a set value and wins over _deadZone.
    if (auto owner = manager.lock()) {
        if (owner->globalDeadZone) return *owner->globalDeadZone;
    }
    return _deadZone;
}

KtGamepadButtonPtr KtGamepad::findButton(int rawID) const {
    if (rawID < 0 || static_cast<std::size_t>(rawID) >= buttons.size()) return nullptr;
    return buttons[static_cast<std::size_t>(rawID)];
}

KtGamepadButtonPtr KtGamepad::getButton(int rawID) {
    if (rawID < 0) return nullptr;
    if (KtGamepadButtonPtr found = findButton(rawID)) return found;
    // A control id needs a bound device, while a direction id needs only the mapping.
    bool isControl = _device && rawID < _device->numControls();
    if (!isControl && !isStickDirection(rawID)) return nullptr;
    auto index = static_cast<std::size_t>(rawID);
    // Asking for direction id 20 while the list holds 6 buttons grows it to 21 entries and leaves
    // 6 to 19 null, so loops over buttons must test each entry.
    if (index >= buttons.size()) buttons.resize(index + 1);
    buttons[index] = std::make_shared<KtGamepadButton>(rawID);
    return buttons[index];
}

bool KtGamepad::checkRaw(int rawID, int status) const {
    KtGamepadButtonPtr button = findButton(rawID);
    // A missing button is in no state at all: even a test for RELEASED is false.
    return button && button->hasState(status);
}

bool KtGamepad::checkStatus(int inputID, int status) const {
    return mapping && checkRaw(mapping->getRawID(inputID), status);
}

void KtGamepad::update() {
    if (!_device) return;
    int count = _device->numControls();
    for (int i = 0; i < count; ++i) {
        double value = _device->controlValue(i);
        KtGamepadButtonPtr button = getButton(i);
        if (!button) continue;
        // Must come before the value is stored: button->value still holds the previous reading,
        // and a threshold crossing shows only in the pair of old and new.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
        button->value = value;
        // Dropping the sign lets an axis pushed either way press its button. A reading equal to
        // the dead zone does neither: at 0.15 with a dead zone of 0.15 the button keeps its state.
        double magnitude = std::fabs(value);
        double deadZone = get_deadZone();
        if (magnitude < deadZone) {
            button->release();
        } else if (magnitude > deadZone) {
            button->press();
        }
    }
    // Includes the stick directions, which lie beyond the controls.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Runs once the control loop is over, so each button advances once per step with this
        // step's presses and releases already in.
        if (KtGamepadButtonPtr button = buttons[i]) button->update();
    }
}

void KtGamepad::reset() {
    for (const KtGamepadButtonPtr& button : buttons) {
        if (button) button->reset();
    }
}

// The mapping stays, so code that still holds the gamepad can go on asking and gets false or 0.
void KtGamepad::destroy() {
    connected = false;
    buttons.clear();
    manager.reset();
    _device = nullptr;
}

double KtGamepad::getAxis(int inputID) const {
    if (!mapping) return 0;
    double value = getAxisValue(mapping->getRawID(inputID));
    return std::fabs(value) > get_deadZone() ? value : 0.0;
}

bool KtGamepad::isAxisForAnalogStick(int rawID) const { return stickOfAxis(rawID) != nullptr; }

double KtGamepad::getYAxisRaw(const KtGamepadAnalogStickPtr& stick) const { return getAnalogYAxisValue(stick); }

double KtGamepad::getAxisValue(int axis) const {
    if (axis < 0) return 0;
    double value = 0;
    if (_device && _device->enabled() && axis < _device->numControls()) value = _device->controlValue(axis);
    // The mapping needs no test here, because isAxisForAnalogStick is false without one. Only
    // stick axes are flipped; other controls keep the sign the device reports.
    if (isAxisForAnalogStick(axis) && mapping->isAxisFlipped(axis)) value = -value;
    return value;
}

double KtGamepad::getAnalogXAxisValue(const KtGamepadAnalogStickPtr& stick) const {
    if (!stick) return 0;
    if (deadZoneMode == KtGamepadDeadZoneMode::CIRCULAR) return getAnalogAxisValueCircular(stick, stick->x);
    return getAnalogAxisValueIndependent(stick->x);
}

double KtGamepad::getAnalogYAxisValue(const KtGamepadAnalogStickPtr& stick) const {
    if (!stick) return 0;
    if (deadZoneMode == KtGamepadDeadZoneMode::CIRCULAR) return getAnalogAxisValueCircular(stick, stick->y);
    return getAnalogAxisValueIndependent(stick->y);
}

// With a dead zone of 0.15, x at 0.12 and y at 0.10 give a length of about 0.156, so both axes
// pass unchanged, where the independent mode would return 0 for each.
double KtGamepad::getAnalogAxisValueCircular(const KtGamepadAnalogStickPtr& stick, int axis) const {
    if (!stick) return 0;
    double length = std::hypot(getAxisValue(stick->x), getAxisValue(stick->y));
    return length > get_deadZone() ? getAxisValue(axis) : 0.0;
}

// The value is not rescaled, so with a dead zone of 0.15 the result steps from 0 to just above
// 0.15.
double KtGamepad::getAnalogAxisValueIndependent(int axis) const {
    double value = getAxisValue(axis);
    return std::fabs(value) > get_deadZone() ? value : 0.0;
}

KtGamepadAnalogStickPtr KtGamepad::getAnalogStick(int inputID) const {
    return mapping ? mapping->getAnalogStick(inputID) : nullptr;
}

void KtGamepad::handleAxisMove(int axis, double newValue, double oldValue) {
    // Both readings are flipped together, so that a crossing is still seen, now with positive
    // meaning right or down.
    if (mapping && mapping->isAxisFlipped(axis)) {
        newValue = -newValue;
        oldValue = -oldValue;
    }
    KtGamepadAnalogStickPtr stick = stickOfAxis(axis);
    // ONLY_DIGITAL goes on just as BOTH does.
    if (!stick || stick->mode == KtAnalogToDigitalMode::ONLY_ANALOG) return;
    // Both directions are checked because one step can leave one side and enter the other. From
    // 0.8 to -0.9 with a threshold of 0.5, the first call releases right and the second presses
    // left.
    handleAxisMoveSub(stick, axis, newValue, oldValue, 1);
    handleAxisMoveSub(stick, axis, newValue, oldValue, -1);
}

// Handles one direction of one axis. Multiplying by sign makes left and up positive, so one
// comparison serves both sides. Only a crossing acts, so a stick held past the threshold is not
// pressed again each step. A value equal to the threshold counts as not pushed.
void KtGamepad::handleAxisMoveSub(const KtGamepadAnalogStickPtr& stick, int axis, double newValue,
                                  double oldValue, double sign) {
    if (!stick) return;
    // Stays -1 for an axis that is not the stick's; getButton then returns null and nothing
    // happens, as for a direction the stick leaves unset.
    int rawID = -1;
    if (axis == stick->x) {
        rawID = sign < 0 ? stick->rawLeft : stick->rawRight;
    } else if (axis == stick->y) {
        rawID = sign < 0 ? stick->rawUp : stick->rawDown;
    }
    double threshold = stick->digitalThreshold;
    double now = newValue * sign;
    double before = oldValue * sign;
    if (now > threshold && before <= threshold) {
        if (KtGamepadButtonPtr button = getButton(rawID)) button->press();
    } else if (now <= threshold && before > threshold) {
        if (KtGamepadButtonPtr button = getButton(rawID)) button->release();
    }
}

// Reads attachment_, so that must be set first. XINPUT and UNKNOWN leave the switch and share the
// XInput mapping.
KtGamepadMappingPtr KtGamepad::createMappingForModel(KtGamepadModel model) const {
    switch (model) {
    case KtGamepadModel::LOGITECH: return make<LogitechMapping>(attachment_);
    case KtGamepadModel::OUYA: return make<OUYAMapping>(attachment_);
    case KtGamepadModel::PS4: return make<PS4Mapping>(attachment_);
    case KtGamepadModel::PSVITA: return make<PSVitaMapping>(attachment_);
    case KtGamepadModel::MAYFLASH_WII_REMOTE: return make<MayflashWiiRemoteMapping>(attachment_);
    case KtGamepadModel::WII_REMOTE: return make<WiiRemoteMapping>(attachment_);
    case KtGamepadModel::MFI: return make<MFiMapping>(attachment_);
    case KtGamepadModel::SWITCH_PRO: return make<SwitchProMapping>(attachment_);
    case KtGamepadModel::SWITCH_JOYCON_LEFT: return make<SwitchJoyconLeftMapping>(attachment_);
    case KtGamepadModel::SWITCH_JOYCON_RIGHT: return make<SwitchJoyconRightMapping>(attachment_);
    case KtGamepadModel::XINPUT:
    case KtGamepadModel::UNKNOWN: break;
    }
    return make<XInputMapping>(attachment_);
}

bool KtGamepad::isStickDirection(int rawID) const {
    // Without the negative check, -1 would match a direction the stick leaves unset.
    if (!mapping || rawID < 0) return false;
    for (const KtGamepadAnalogStickPtr& stick : {mapping->leftStick, mapping->rightStick}) {
        if (stick && (rawID == stick->rawUp || rawID == stick->rawDown || rawID == stick->rawLeft ||
                      rawID == stick->rawRight))
            return true;
    }
    return false;
}

// The left stick is asked first and wins if both name the same axis. Either stick may be null.
KtGamepadAnalogStickPtr KtGamepad::stickOfAxis(int axis) const {
    if (!mapping) return nullptr;
    const KtGamepadAnalogStickPtr& left = mapping->leftStick;
    if (left && (axis == left->x || axis == left->y)) return left;
    const KtGamepadAnalogStickPtr& right = mapping->rightStick;
    if (right && (axis == right->x || axis == right->y)) return right;
    return nullptr;
}

} // namespace kite
