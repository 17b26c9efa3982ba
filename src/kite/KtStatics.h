#pragma once

namespace kite {

// Sets every static default of the engine in a fixed order. The process entry
// calls it before anything else touches the engine.
void initStatics();

} // namespace kite
