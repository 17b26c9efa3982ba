#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of MFi controllers.
class MFiMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
};

} // namespace kite
