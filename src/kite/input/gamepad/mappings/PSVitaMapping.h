#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of the PlayStation Vita, whose vertical stick axes read inverted.
class PSVitaMapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
    bool isAxisFlipped(int axis) const override;
};

} // namespace kite
