#pragma once

#include "game/area/AbstractAreaState.h"

namespace area {

// Where quorlets that work nowhere are given up for good: one "Release" card
// each, no walls, no walkers, no points. A release takes the quorlet out of
// the list at once and leaves a gap among the cards; the hub's next save
// moves its file to "released".
class ReleaseAreaState : public AbstractAreaState {
public:
    void init();

    void onQuorletOption(QuorletOption& option) override;
    std::shared_ptr<QuorletOption> makeQuorletOption(double x, double y, const game::QuorletPtr& entry,
                                                     bool placed) override;
    void createBackgroundSprites() override;
    int32_t getAreaPoints() override { return -1; }
    int32_t getAreaMaxPoints() override { return -1; }
    std::vector<int32_t> getUnlockQueue() override { return {}; }
    std::string getTitleText(int32_t points, int32_t nextUnlockQty) override;

    const char* className() const override { return "area.ReleaseAreaState"; }
};

} // namespace area
