#include "kite/KtStatics.h"

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/input/gamepad/id/KtGamepadIDStatics.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtSplash.h"
#include "kite/system/debug/log/LogStyle.h"

namespace kite {

void initStatics() {
    // Pools first: facade defaults take rectangles from them.
    KtPoint::pool();
    KtRect::pool();
    LogStyle::initStatics();
    KtG::initStatics();
    initGamepadIDStatics();
    KtSplash::initStatics();
    KtTransitionableState::initStatics();
}

} // namespace kite
