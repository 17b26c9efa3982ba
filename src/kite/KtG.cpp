#include "kite/KtG.h"

#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

namespace kite {

void KtG::initStatics() {
    random = std::make_shared<KtRandom>();
    log = std::make_shared<LogFrontEnd>();
}

} // namespace kite
