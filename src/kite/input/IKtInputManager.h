#pragma once

#include "kite/util/IKtDestroyable.h"

namespace kite {

// What the input front end (KtG::inputs) knows of each manager it drives.
class IKtInputManager : public IKtDestroyable {
public:
    // Every key or button the manager keeps goes back to an up state.
    virtual void reset() = 0;
    // Advances the manager's states by one engine step.
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
    // The dotted full class name; the front end lists one manager per class.
    virtual const char* className() const = 0;
};

} // namespace kite
