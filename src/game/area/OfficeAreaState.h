/*
 * Declares the office variant of the area screen, which adds no state and only overrides the
 * base's hooks.
 */
#pragma once

#include "game/area/AbstractAreaState.h"

namespace area {

// The office: working points, whose thresholds unlock the parts.
class OfficeAreaState : public AbstractAreaState {
public:
    // Hides the base's init(location), so the location is fixed by the type.
    void init();

    void createBackgroundSprites() override;
    double createWalls(kite::KtTypedGroup<kite::KtBasic>& group) override;
    int32_t getAreaPoints() override;
    int32_t getAreaMaxPoints() override;
    std::vector<int32_t> getUnlockQueue() override;
    std::string getTitleText(int32_t points, int32_t nextUnlockQty) override;

    const char* className() const override { return "area.OfficeAreaState"; }
};

} // namespace area
