#pragma once

#include "kite/util/KtSignal.h"

#include <cstdint>
#include <memory>

namespace kite {

class KtState;

// KtG::signals: the engine's global signals. Nothing here dispatches them;
// the frame loop does, each at its fixed point of a step, frame, switch,
// reset, resize or focus change. Created with the facade's defaults, so
// listeners may register from any engine constructor.
class SignalFrontEnd {
public:
    SignalFrontEnd();

    const std::shared_ptr<KtSignal0> preStateSwitch;
    const std::shared_ptr<KtSignal0> postStateSwitch;
    // The state about to be created, before its create() runs.
    const std::shared_ptr<KtSignal1<std::shared_ptr<KtState>>> preStateCreate;
    // New width, then new height, in pixels.
    const std::shared_ptr<KtSignal2<int32_t, int32_t>> gameResized;
    const std::shared_ptr<KtSignal0> preGameReset;
    const std::shared_ptr<KtSignal0> postGameReset;
    const std::shared_ptr<KtSignal0> preGameStart;
    const std::shared_ptr<KtSignal0> postGameStart;
    const std::shared_ptr<KtSignal0> preUpdate;
    const std::shared_ptr<KtSignal0> postUpdate;
    const std::shared_ptr<KtSignal0> preDraw;
    const std::shared_ptr<KtSignal0> postDraw;
    const std::shared_ptr<KtSignal0> focusGained;
    const std::shared_ptr<KtSignal0> focusLost;
};

} // namespace kite
