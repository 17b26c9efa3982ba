#pragma once

#include "kite/input/KtInput.h"

#include <memory>

namespace kite {

// One gamepad input under its raw id, with the value last read from its
// control as the device reports it (not flipped). reset leaves value alone.
class KtGamepadButton : public KtInput {
public:
    explicit KtGamepadButton(int rawID) : KtInput(rawID) {}

    double value = 0;
};

using KtGamepadButtonPtr = std::shared_ptr<KtGamepadButton>;

} // namespace kite
