/*
 * Turns an attachment into text, bare or with the enum's name in front.
 */
#include "kite/input/gamepad/KtGamepadAttachment.h"

namespace kite {

const char* attachmentName(KtGamepadAttachment attachment) {
    switch (attachment) {
    case KtGamepadAttachment::WII_NUNCHUCK: return "WII_NUNCHUCK";
    case KtGamepadAttachment::WII_CLASSIC_CONTROLLER: return "WII_CLASSIC_CONTROLLER";
    case KtGamepadAttachment::NONE: return "NONE";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "NONE";
}

std::string toString(KtGamepadAttachment attachment) {
    return std::string("KtGamepadAttachment.") + attachmentName(attachment);
}

} // namespace kite
