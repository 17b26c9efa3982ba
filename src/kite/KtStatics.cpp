#include "kite/KtStatics.h"

namespace kite {

void initStatics() {}

} // namespace kite
