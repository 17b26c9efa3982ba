#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of a left Joy-Con held on its own.
class SwitchJoyconLeftMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
};

} // namespace kite
