#pragma once

#include <string>

namespace kite {

// Whether a stick also presses its four digital direction buttons. The
// analog values are there in every mode.
enum class KtAnalogToDigitalMode {
    BOTH = 0,
    ONLY_DIGITAL = 1,
    ONLY_ANALOG = 2,
};

// "BOTH"
const char* name(KtAnalogToDigitalMode mode);
// "KtAnalogToDigitalMode.BOTH"
std::string toString(KtAnalogToDigitalMode mode);

} // namespace kite
