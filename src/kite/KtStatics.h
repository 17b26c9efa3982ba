#pragma once

namespace kite {

// Sets every static default of the engine in a fixed order. The process entry
// calls it before anything else touches the engine; calling it again restores
// the defaults (tests do so in their set-up).
void initStatics();

} // namespace kite
