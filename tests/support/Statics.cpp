/*
 * Chains both resets, engine before platform, for fixtures and games alike.
 */
#include "support/Statics.h"

#include "kite/KtStatics.h"
#include "platform/app/PlatformStatics.h"

namespace testing_support {

void resetStatics() {
    kite::resetStatics();
    platform::resetStatics();
}

} // namespace testing_support
