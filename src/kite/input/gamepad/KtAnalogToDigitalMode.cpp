/*
 * Turns a mode into its bare name or, through toString, a prefixed one such as
 * "KtAnalogToDigitalMode.BOTH"; a value outside the three modes reads as BOTH.
 */
#include "kite/input/gamepad/KtAnalogToDigitalMode.h"

namespace kite {

const char* name(KtAnalogToDigitalMode mode) {
    switch (mode) {
    case KtAnalogToDigitalMode::BOTH: return "BOTH";
    case KtAnalogToDigitalMode::ONLY_DIGITAL: return "ONLY_DIGITAL";
    case KtAnalogToDigitalMode::ONLY_ANALOG: return "ONLY_ANALOG";
    }
    return "BOTH";
}

std::string toString(KtAnalogToDigitalMode mode) { return std::string("KtAnalogToDigitalMode.") + name(mode); }

} // namespace kite
