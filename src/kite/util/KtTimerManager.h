#pragma once

#include "kite/KtBasic.h"

#include <memory>
#include <vector>

namespace kite {

class KtTimer;

// Counts its timers once per step (a plug-in). Every state switch empties
// it, so timers belong to the state in which they were started.
class KtTimerManager : public KtBasic {
public:
    std::vector<std::shared_ptr<KtTimer>> _timers;

    void init();
    void destroy() override;
    // Counts every timer first, then gives each one that completed a loop
    // its one completion call, in list order.
    void update(double elapsed) override;

    // No test for a timer already listed.
    void add(const std::shared_ptr<KtTimer>& timer);
    // Swap with the last entry and shrink: the order of the rest changes.
    void remove(const std::shared_ptr<KtTimer>& timer);
    // Empties the list; the timers it dropped may be started again.
    void clear();

    const char* className() const override { return "kite.util.KtTimerManager"; }

private:
    void releaseAll();
    bool listening_ = false;
};

} // namespace kite
