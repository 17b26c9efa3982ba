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
    KtSwipe(int id, KtPoint* startPosition, KtPoint* endPosition, int64_t startTimeInTicks);

    const int ID;
    KtPoint* startPosition;
    KtPoint* endPosition;
    int64_t _startTimeInTicks;
    int64_t _endTimeInTicks;
};

using KtSwipePtr = std::shared_ptr<KtSwipe>;

} // namespace kite
