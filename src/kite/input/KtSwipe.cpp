#include "kite/input/KtSwipe.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"

namespace kite {

KtSwipe::KtSwipe(int id, KtPoint* start, KtPoint* end, int64_t startTime)
    : ID(id), startPosition(start), endPosition(end), _startTimeInTicks(startTime),
      _endTimeInTicks(KtG::game ? KtG::game->ticks : 0) {}

} // namespace kite
