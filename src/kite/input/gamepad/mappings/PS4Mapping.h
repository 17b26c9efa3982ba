#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite {

// The mapping of PlayStation 4 controllers. Motion and pointer are reported as supported,
// though the table has no raw id for them.
class PS4Mapping : public KtGamepadMapping {
public:
    void initValues() override;
    int getRawID(int inputID) const override;
};

} // namespace kite
