/*
 * Empties the record, which also frees whatever its callbacks captured.
 */
#include "kite/effects/KtFlicker.h"

namespace kite {

void KtFlicker::destroy() {
    object.reset();
    timer.reset();
    completionCallback = nullptr;
    progressCallback = nullptr;
}

} // namespace kite
