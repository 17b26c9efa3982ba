#pragma once

#include <string>

namespace kite {

// Extensions that plug into a Wii remote. NONE is last: code that switches
// on the index relies on it being 2.
enum class KtGamepadAttachment {
    WII_NUNCHUCK = 0,
    WII_CLASSIC_CONTROLLER = 1,
    NONE = 2,
};

const char* name(KtGamepadAttachment attachment);
// "KtGamepadAttachment.NONE"
std::string toString(KtGamepadAttachment attachment);

} // namespace kite
