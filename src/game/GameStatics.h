#pragma once

namespace game {

// Every static default of the engine and the game, in order; the first thing
// the program runs, and what a test runs before it boots the game again.
void initStatics();

} // namespace game
