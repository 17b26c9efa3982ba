#pragma once

namespace kite {

// Rebuilds the sticks of every identifier class (part of kite::resetStatics).
void initGamepadIDStatics();

} // namespace kite
