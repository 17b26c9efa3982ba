#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"

namespace kite {

void KtGamepadMapping::init(std::optional<KtGamepadAttachment> attachment) {
    // Always through the setter: the Wii mappings derive their sticks from
    // it, and a remote without an extension still needs its own pad.
    set_attachment(attachment.value_or(KtGamepadAttachment::NONE));
    initValues();
}

int KtGamepadMapping::getRawID(int) const { return -1; }

bool KtGamepadMapping::isAxisFlipped(int) const { return false; }

KtGamepadAttachment KtGamepadMapping::set_attachment(KtGamepadAttachment attachment) {
    attachment_ = attachment;
    return attachment_;
}

KtGamepadAnalogStickPtr KtGamepadMapping::getAnalogStick(int inputID) const {
    if (inputID == KtGamepadInputID::LEFT_ANALOG_STICK) return leftStick;
    if (inputID == KtGamepadInputID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

} // namespace kite
