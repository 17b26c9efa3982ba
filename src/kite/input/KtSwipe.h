#pragma once

#include <cstdint>
#include <memory>

namespace kite {

class KtPoint;

// One press-to-release gesture of a mouse button, in screen coordinates of
// KtG::camera; KtG::swipes holds those of the current step.
class KtSwipe {
public:
    // The end time is KtG::game's ticks now (0 without a game).
    // Takes over endPosition, a pooled point, and gives it back when the
    // last holder of the swipe lets go.
    KtSwipe(int id, KtPoint* startPosition, KtPoint* endPosition, int64_t startTimeInTicks);
    ~KtSwipe();
    KtSwipe(const KtSwipe&) = delete;
    KtSwipe& operator=(const KtSwipe&) = delete;

    const int ID;
    // The button's own press point, not owned.
    KtPoint* startPosition;
    KtPoint* endPosition;
    int64_t _startTimeInTicks;
    int64_t _endTimeInTicks;
};

using KtSwipePtr = std::shared_ptr<KtSwipe>;

} // namespace kite
