#pragma once

#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

namespace test_support {

// The mouse of the current application's stage, driven without SDL: tests of
// screens on an OffscreenGame move and press it as a player would.
inline platform::Stage& currentStage() { return *platform::Lib::current()->stage(); }

inline void stageMouseMove(double x, double y) {
    currentStage().setMousePosition(x, y);
    platform::MouseEvent e(platform::MouseEvent::MOUSE_MOVE);
    currentStage().dispatchEvent(e);
}

inline void stageMouseEvent(const char* type) {
    platform::MouseEvent e(type);
    currentStage().dispatchEvent(e);
}

// A player's click at (x, y): over it for a step, pressed for a step,
// released; `step` advances the caller's game by one step.
template <class Step>
void stageClick(double x, double y, Step&& step) {
    stageMouseMove(x, y);
    step();
    stageMouseEvent(platform::MouseEvent::MOUSE_DOWN);
    step();
    stageMouseEvent(platform::MouseEvent::MOUSE_UP);
}

} // namespace test_support
