#pragma once

#include <string>

namespace kite {

// How the dead zone applies to a stick: to each axis on its own, or to the
// stick's deflection as a whole.
enum class KtGamepadDeadZoneMode {
    INDEPENDENT_AXES = 0,
    CIRCULAR = 1,
};

const char* name(KtGamepadDeadZoneMode mode);
// "KtGamepadDeadZoneMode.CIRCULAR"
std::string toString(KtGamepadDeadZoneMode mode);

} // namespace kite
