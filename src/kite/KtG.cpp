#include "kite/KtG.h"

#include "kite/KtBasic.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"

namespace kite {

void KtG::initStatics() {
    random = std::make_shared<KtRandom>();
    log = std::make_shared<LogFrontEnd>();
    signals = std::make_shared<SignalFrontEnd>();
    worldDivisions = 6;
    if (!worldBounds) worldBounds = KtRect::get(0, 0, 0, 0);
    worldBounds->x = worldBounds->y = worldBounds->width = worldBounds->height = 0;
}

bool KtG::overlap(const std::shared_ptr<KtBasic>& objectOrGroup1, const std::shared_ptr<KtBasic>& objectOrGroup2,
                  const std::function<void(KtObject&, KtObject&)>& notifyCallback,
                  const std::function<bool(KtObject&, KtObject&)>& processCallback) {
    // The frame loop's current state stands in for a missing first argument
    // once the frame loop exists; until then there is nothing to test.
    if (!objectOrGroup1 || !worldBounds) return false;
    KtBasic* second = objectOrGroup2 == objectOrGroup1 ? nullptr : objectOrGroup2.get();
    return KtQuadTree::overlap(*worldBounds, worldDivisions, objectOrGroup1.get(), second, notifyCallback,
                               processCallback);
}

} // namespace kite
