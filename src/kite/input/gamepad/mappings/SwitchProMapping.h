#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of Switch Pro controllers.
class SwitchProMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
};

} // namespace kite
