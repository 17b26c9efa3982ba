/*
 * Translates input ids into raw ids for a Wii remote on a Mayflash adapter, with one table per
 * attachment. set_attachment picks the sticks and hands the attachment to the base class; getRawID
 * then asks the base for it and chooses the matching table. Sticks and table therefore change
 * together only when the attachment is changed through set_attachment.
 */
#include "kite/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

// The remote alone answers its pad's directions as fixed ids of the table,
// not as stick directions.
const KtGamepadRawTable& mayflashWiiRemoteRawIds() {
    // No stick is given to this table, although set_attachment makes REMOTE_DPAD the left stick;
    // the directions come from the entries 22 to 25.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 10},
         {KtGamepadInputID::B, 11},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::BACK, 12},
         {KtGamepadInputID::START, 13},
         {KtGamepadInputID::GUIDE, 19},
         {KtGamepadInputID::DPAD_UP, 22},
         {KtGamepadInputID::DPAD_DOWN, 23},
         {KtGamepadInputID::DPAD_LEFT, 24},
         {KtGamepadInputID::DPAD_RIGHT, 25}},
        nullptr, nullptr);
    return t;
}

// With a Nunchuk the directions move from 22-25 to 4-7, and a left shoulder, a left trigger and
// the pointer axes are added. There is a left stick but no right one.
const KtGamepadRawTable& mayflashNunchukRawIds() {
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 10},
         {KtGamepadInputID::B, 11},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::BACK, 12},
         {KtGamepadInputID::START, 13},
         {KtGamepadInputID::GUIDE, 19},
         {KtGamepadInputID::DPAD_UP, 4},
         {KtGamepadInputID::DPAD_DOWN, 5},
         {KtGamepadInputID::DPAD_LEFT, 6},
         {KtGamepadInputID::DPAD_RIGHT, 7},
         {KtGamepadInputID::LEFT_TRIGGER, 14},
         {KtGamepadInputID::POINTER_X, 2},
         {KtGamepadInputID::POINTER_Y, 3}},
        &MayflashWiiRemoteID::LEFT_ANALOG_STICK, nullptr);
    return t;
}

// Raw numbers are not shared between attachments: 12 is LEFT_TRIGGER here but BACK in the other
// two tables, so a raw id means nothing without its attachment.
const KtGamepadRawTable& mayflashClassicControllerRawIds() {
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 10},
         {KtGamepadInputID::B, 11},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 14},
         {KtGamepadInputID::RIGHT_SHOULDER, 15},
         {KtGamepadInputID::BACK, 16},
         {KtGamepadInputID::START, 17},
         {KtGamepadInputID::GUIDE, 19},
         {KtGamepadInputID::DPAD_UP, 4},
         {KtGamepadInputID::DPAD_DOWN, 5},
         {KtGamepadInputID::DPAD_LEFT, 6},
         {KtGamepadInputID::DPAD_RIGHT, 7},
         {KtGamepadInputID::LEFT_TRIGGER, 12},
         {KtGamepadInputID::RIGHT_TRIGGER, 13}},
        &MayflashWiiRemoteID::LEFT_ANALOG_STICK, &MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

// Sets no stick; those are assigned in set_attachment.
void MayflashWiiRemoteMapping::initValues() {
    supportsPointer = true;
}

int MayflashWiiRemoteMapping::getRawID(int inputID) const {
    switch (get_attachment()) {
    case KtGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(inputID);
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(inputID);
    // NONE leaves the switch and ends at the remote's own table, as would a value outside the
    // three cases.
    case KtGamepadAttachment::NONE: break;
    }
    return getRawDefault(inputID);
}

KtGamepadAttachment MayflashWiiRemoteMapping::set_attachment(KtGamepadAttachment attachment) {
    bool withStick = attachment != KtGamepadAttachment::NONE;
    // Both extensions bring a left stick; without one the remote's pad takes that role.
    leftStick = withStick ? MayflashWiiRemoteID::LEFT_ANALOG_STICK : MayflashWiiRemoteID::REMOTE_DPAD;
    bool classic = attachment == KtGamepadAttachment::WII_CLASSIC_CONTROLLER;
    // Assigned on each change, so going from the Classic Controller to a Nunchuk clears the right
    // stick instead of keeping the old one.
    rightStick = classic ? MayflashWiiRemoteID::RIGHT_ANALOG_STICK : nullptr;
    return KtGamepadMapping::set_attachment(attachment);
}

int MayflashWiiRemoteMapping::getRawDefault(int inputID) const { return mayflashWiiRemoteRawIds().lookup(inputID); }

int MayflashWiiRemoteMapping::getRawNunchuk(int inputID) const { return mayflashNunchukRawIds().lookup(inputID); }

int MayflashWiiRemoteMapping::getRawClassicController(int inputID) const { return mayflashClassicControllerRawIds().lookup(inputID); }

} // namespace kite
