#pragma once

namespace kite {

// Puts every static of the engine back as a fresh process has it, in a fixed
// order: the facade and its front ends, the log styles, the gamepad
// identifiers, the splash and transition defaults, what a run sets on the way
// (render method, game size, object and camera defaults, the plugins' global
// managers, the objects' id counter, the cameras' spare draw items), the
// asset defaults and the lines said about missing assets, and the engine
// save's registry of open files, its exit and test hooks and its lines. The process entry
// calls it before anything else touches the engine; a teardown calls it so
// that the next boot starts clean, and tests call it in their set-up.
void resetStatics();

// The name the process entry has always used; the same reset.
inline void initStatics() { resetStatics(); }

} // namespace kite
