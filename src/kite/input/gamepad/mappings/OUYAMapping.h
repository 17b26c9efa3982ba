#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of OUYA controllers.
class OUYAMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
};

} // namespace kite
