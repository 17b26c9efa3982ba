/*
 * Turns a controller model into text: modelName maps each enumerator to a string literal, and
 * toString puts the type name in front, so PS4 gives "KtGamepadModel.PS4".
 */
#include "kite/input/gamepad/KtGamepadModel.h"

namespace kite {

const char* modelName(KtGamepadModel model) {
    switch (model) {
    case KtGamepadModel::LOGITECH: return "LOGITECH";
    case KtGamepadModel::OUYA: return "OUYA";
    case KtGamepadModel::PS4: return "PS4";
    case KtGamepadModel::PSVITA: return "PSVITA";
    case KtGamepadModel::XINPUT: return "XINPUT";
    case KtGamepadModel::MAYFLASH_WII_REMOTE: return "MAYFLASH_WII_REMOTE";
    case KtGamepadModel::WII_REMOTE: return "WII_REMOTE";
    case KtGamepadModel::MFI: return "MFI";
    case KtGamepadModel::SWITCH_PRO: return "SWITCH_PRO";
    case KtGamepadModel::SWITCH_JOYCON_LEFT: return "SWITCH_JOYCON_LEFT";
    case KtGamepadModel::SWITCH_JOYCON_RIGHT: return "SWITCH_JOYCON_RIGHT";
    case KtGamepadModel::UNKNOWN: return "UNKNOWN";
    }
    // Reached only by a value that matches no enumerator, such as 12 cast to the enum; it then
    // reads like UNKNOWN.
    return "UNKNOWN";
}

std::string toString(KtGamepadModel model) { return std::string("KtGamepadModel.") + modelName(model); }

} // namespace kite
