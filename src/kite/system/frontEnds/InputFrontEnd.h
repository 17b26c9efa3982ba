#pragma once

#include "kite/input/IKtInputManager.h"

#include <memory>
#include <vector>

namespace kite {

// KtG::inputs: the input managers the frame loop drives, one per class.
class InputFrontEnd {
public:
    // In the order added; the loop updates them in this order.
    std::vector<std::shared_ptr<IKtInputManager>> list;
    // Whether a state switch puts every manager back to its up state.
    bool resetOnStateSwitch = true;

    // Appends the input unless one of the same simple class name is listed
    // already; returns the argument either way. Null is ignored.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& input) {
        addInput(input);
        return input;
    }
    // Puts newInput where oldInput is; null when oldInput is not listed.
    std::shared_ptr<IKtInputManager> replace(const std::shared_ptr<IKtInputManager>& oldInput,
                                             const std::shared_ptr<IKtInputManager>& newInput);

    void reset();
    // One engine step; managers added meanwhile are updated in the same pass.
    void update();
    void onStateSwitch();
    void onFocus();
    void onFocusLost();

private:
    void addInput(const std::shared_ptr<IKtInputManager>& input);
};

} // namespace kite
