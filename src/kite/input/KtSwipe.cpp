/*
 * Records a finished gesture, stamping its end time on construction, and returns only the end
 * point to the pool, since the start point is borrowed.
 */
#include "kite/input/KtSwipe.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/math/KtPoint.h"

namespace kite {

KtSwipe::KtSwipe(int id, KtPoint* start, KtPoint* end, int64_t startTime)
    : ID(id), startPosition(start), endPosition(end), _startTimeInTicks(startTime),
      _endTimeInTicks(KtG::game ? KtG::game->ticks : 0) {}

KtSwipe::~KtSwipe() {
    if (endPosition) endPosition->put();
}

} // namespace kite
