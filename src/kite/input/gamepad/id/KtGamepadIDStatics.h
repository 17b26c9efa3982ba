#pragma once

namespace kite {

// Rebuilds the sticks of every identifier class (part of kite::initStatics).
void initGamepadIDStatics();

} // namespace kite
