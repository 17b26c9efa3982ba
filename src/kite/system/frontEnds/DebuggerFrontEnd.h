#pragma once

#include "kite/util/KtSignal.h"

#include <memory>

namespace kite {

// Debugger flags; no overlay is built, so nothing dispatches or reads them.
class DebuggerFrontEnd {
public:
    std::shared_ptr<KtSignal0> visibilityChanged = std::make_shared<KtSignal0>();
    bool visible = false;
};

} // namespace kite
