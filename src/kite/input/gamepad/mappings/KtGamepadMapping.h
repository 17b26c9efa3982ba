#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/KtGamepadAttachment.h"

#include <memory>
#include <optional>

namespace kite {

// Translates model-independent input ids (KtGamepadInputID) into the raw ids
// of one model, and knows the model's sticks. The sticks are the identifier
// classes' shared objects: a mapping neither changes nor owns them.
// Made with kite::make<T>(attachment): the attachment (NONE when none is
// given) goes through set_attachment before initValues runs.
class KtGamepadMapping {
public:
    virtual ~KtGamepadMapping() = default;

    void init(std::optional<KtGamepadAttachment> attachment = std::nullopt);

    bool supportsMotion = false;
    bool supportsPointer = false;
    KtGamepadAnalogStickPtr leftStick;
    KtGamepadAnalogStickPtr rightStick;

    virtual void initValues() {}
    // The raw id behind an input id; -1 when the model has no such input.
    virtual int getRawID(int inputID) const;
    // Whether values of this raw axis read inverted.
    virtual bool isAxisFlipped(int axis) const;
    virtual KtGamepadAttachment set_attachment(KtGamepadAttachment attachment);
    KtGamepadAttachment get_attachment() const { return attachment_; }

    // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK,
    // null for anything else.
    KtGamepadAnalogStickPtr getAnalogStick(int inputID) const;

private:
    KtGamepadAttachment attachment_ = KtGamepadAttachment::NONE;
};

using KtGamepadMappingPtr = std::shared_ptr<KtGamepadMapping>;

} // namespace kite
