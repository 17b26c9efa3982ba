/*
 * Turns a dead zone mode into text, bare or prefixed.
 */
#include "kite/input/gamepad/KtGamepadDeadZoneMode.h"

namespace kite {

const char* deadZoneName(KtGamepadDeadZoneMode mode) {
    switch (mode) {
    case KtGamepadDeadZoneMode::INDEPENDENT_AXES: return "INDEPENDENT_AXES";
    case KtGamepadDeadZoneMode::CIRCULAR: return "CIRCULAR";
    }
    // Reached only by a value outside the enum.
    return "INDEPENDENT_AXES";
}

std::string toString(KtGamepadDeadZoneMode mode) { return std::string("KtGamepadDeadZoneMode.") + deadZoneName(mode); }

} // namespace kite
