#pragma once

namespace kite {

// Replay flags read by the frame loop: while paused it neither steps nor
// draws (unless a state switch is pending); stepRequested lets one tick run.
class VCRFrontEnd {
public:
    bool paused = false;
    bool stepRequested = false;
};

} // namespace kite
