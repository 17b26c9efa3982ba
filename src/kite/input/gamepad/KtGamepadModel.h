#pragma once

#include <string>

namespace kite {

// The supported controller models; the value is the model's index.
enum class KtGamepadModel {
    LOGITECH = 0,
    OUYA = 1,
    PS4 = 2,
    PSVITA = 3,
    XINPUT = 4,
    MAYFLASH_WII_REMOTE = 5,
    WII_REMOTE = 6,
    MFI = 7,
    SWITCH_PRO = 8,
    SWITCH_JOYCON_LEFT = 9,
    SWITCH_JOYCON_RIGHT = 10,
    UNKNOWN = 11,
};

// "PS4"
const char* name(KtGamepadModel model);
// "KtGamepadModel.PS4"
std::string toString(KtGamepadModel model);

} // namespace kite
