/*
 * Translates input ids into raw ids for a Wii remote, alone or with a Nunchuk or Classic
 * Controller. set_attachment chooses the sticks and passes the attachment to the base class, and
 * getRawID reads it back to choose among three constant tables. The numbering differs for each
 * attachment, so an id found before a change must be looked up again after it.
 */
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

// The remote alone answers its pad's directions as fixed ids of the table,
// not as stick directions.
const KtGamepadRawTable& wiiRemoteRawIds() {
    // No stick is given to this table; the pad's directions are the entries 22 to 25, even while
    // set_attachment has REMOTE_DPAD as the left stick.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 11},
         {KtGamepadInputID::B, 12},
         {KtGamepadInputID::X, 9},
         {KtGamepadInputID::Y, 10},
         {KtGamepadInputID::BACK, 14},
         {KtGamepadInputID::START, 13},
         {KtGamepadInputID::GUIDE, 15},
         {KtGamepadInputID::DPAD_UP, 22},
         {KtGamepadInputID::DPAD_DOWN, 23},
         {KtGamepadInputID::DPAD_LEFT, 24},
         {KtGamepadInputID::DPAD_RIGHT, 25},
         {KtGamepadInputID::TILT_PITCH, 2},
         {KtGamepadInputID::TILT_ROLL, 3}},
        nullptr, nullptr);
    return t;
}

// A Nunchuk renumbers the remote's own buttons too: A is 9 here, 11 on the remote alone and 10
// with a Classic Controller. It adds a left shoulder and trigger and one stick.
const KtGamepadRawTable& wiiNunchukRawIds() {
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 9},
         {KtGamepadInputID::B, 10},
         {KtGamepadInputID::X, 13},
         {KtGamepadInputID::Y, 14},
         {KtGamepadInputID::LEFT_SHOULDER, 11},
         {KtGamepadInputID::BACK, 16},
         {KtGamepadInputID::START, 15},
         {KtGamepadInputID::GUIDE, 17},
         {KtGamepadInputID::DPAD_UP, 5},
         {KtGamepadInputID::DPAD_DOWN, 6},
         {KtGamepadInputID::DPAD_LEFT, 7},
         {KtGamepadInputID::DPAD_RIGHT, 8},
         {KtGamepadInputID::LEFT_TRIGGER, 12},
         {KtGamepadInputID::TILT_PITCH, 3},
         {KtGamepadInputID::TILT_ROLL, 2}},
        &WiiRemoteID::LEFT_ANALOG_STICK, nullptr);
    return t;
}

// The fullest of the three tables, with both sticks, shoulders and triggers and two extra buttons,
// but without the tilt entries of the other two.
const KtGamepadRawTable& wiiClassicControllerRawIds() {
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 10},
         {KtGamepadInputID::B, 9},
         {KtGamepadInputID::X, 11},
         {KtGamepadInputID::Y, 12},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::BACK, 18},
         {KtGamepadInputID::START, 17},
         {KtGamepadInputID::GUIDE, 19},
         {KtGamepadInputID::DPAD_UP, 5},
         {KtGamepadInputID::DPAD_DOWN, 6},
         {KtGamepadInputID::DPAD_LEFT, 7},
         {KtGamepadInputID::DPAD_RIGHT, 8},
         {KtGamepadInputID::LEFT_TRIGGER, 13},
         {KtGamepadInputID::RIGHT_TRIGGER, 14},
         {KtGamepadInputID::EXTRA_BUTTON_0, 20},
         {KtGamepadInputID::EXTRA_BUTTON_1, 21}},
        &WiiRemoteID::LEFT_ANALOG_STICK, &WiiRemoteID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

void WiiRemoteMapping::initValues() {
    // Fixed for all attachments: set_attachment doesn't touch these two flags. The sticks are not
    // set here but there.
    supportsMotion = true;
    supportsPointer = false;
}

int WiiRemoteMapping::getRawID(int inputID) const {
    switch (get_attachment()) {
    case KtGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(inputID);
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(inputID);
    // NONE falls through to the lookup in the remote's own table below the switch.
    case KtGamepadAttachment::NONE: break;
    }
    return getRawDefault(inputID);
}

// The test ignores the attachment: axis 4 is flipped whatever is plugged in, and other axes are
// not.
bool WiiRemoteMapping::isAxisFlipped(int axis) const { return axis == 4; }

KtGamepadAttachment WiiRemoteMapping::set_attachment(KtGamepadAttachment attachment) {
    bool withStick = attachment != KtGamepadAttachment::NONE;
    // A Nunchuk and a Classic Controller both supply the left stick; the bare remote uses its pad
    // instead.
    leftStick = withStick ? WiiRemoteID::LEFT_ANALOG_STICK : WiiRemoteID::REMOTE_DPAD;
    bool classic = attachment == KtGamepadAttachment::WII_CLASSIC_CONTROLLER;
    // Null for a Nunchuk and for the bare remote, which also drops a right stick left over from a
    // Classic Controller.
    rightStick = classic ? WiiRemoteID::RIGHT_ANALOG_STICK : nullptr;
    // The base class has to be told as well, since getRawID chooses its table from get_attachment.
    return KtGamepadMapping::set_attachment(attachment);
}

int WiiRemoteMapping::getRawDefault(int inputID) const { return wiiRemoteRawIds().lookup(inputID); }

int WiiRemoteMapping::getRawNunchuk(int inputID) const { return wiiNunchukRawIds().lookup(inputID); }

int WiiRemoteMapping::getRawClassicController(int inputID) const { return wiiClassicControllerRawIds().lookup(inputID); }

} // namespace kite
