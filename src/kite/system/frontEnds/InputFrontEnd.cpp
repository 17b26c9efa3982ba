/*
 * Keeps a list of input managers and passes reset, step and focus calls on to them in list order.
 * The loops go by index and skip null slots, since a manager may add to the list while it runs and
 * replace() can leave a null behind.
 */
#include "kite/system/frontEnds/InputFrontEnd.h"

#include "kite/util/KtStringUtil.h"

#include <algorithm>

namespace kite {

void InputFrontEnd::addInput(const std::shared_ptr<IKtInputManager>& input) {
    if (!input) return;
    auto name = KtStringUtil::getClassName(input.get(), true);
    for (const auto& listed : list)
        if (listed && KtStringUtil::getClassName(listed.get(), true) == name) return;
    list.push_back(input);
}

std::shared_ptr<IKtInputManager> InputFrontEnd::replace(const std::shared_ptr<IKtInputManager>& oldInput,
                                                        const std::shared_ptr<IKtInputManager>& newInput) {
    auto it = std::find(list.begin(), list.end(), oldInput);
    // Without the test on oldInput, a null argument would match a slot emptied by an earlier
    // replace(). A null newInput empties the slot, and the result is then null as well.
    if (!oldInput || it == list.end()) return nullptr;
    *it = newInput;
    return newInput;
}

void InputFrontEnd::reset() {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->reset();
}

void InputFrontEnd::update() {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->update();
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::onFocus() {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->onFocus();
}

void InputFrontEnd::onFocusLost() {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->onFocusLost();
}

} // namespace kite
