#include "kite/tile/KtBaseTilemap.h"

#include "kite/KtError.h"

namespace kite {

bool KtBaseTilemap::overlapsWithCallback(KtObject&, const PairCallback&, bool, KtPoint*) {
    throw KtError("overlapsWithCallback must be implemented");
}

} // namespace kite
