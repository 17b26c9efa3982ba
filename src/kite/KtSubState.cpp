#include "kite/KtSubState.h"

namespace kite {

void KtSubState::init(uint32_t bgColor) {
    _created = false;
    KtState::init();
    closeCallback = nullptr;
    openCallback = nullptr;
    set_bgColor(bgColor);
}

void KtSubState::close() {
    std::shared_ptr<KtState> parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

uint32_t KtSubState::set_bgColor(uint32_t value) { return _bgColor = value; }

void KtSubState::draw() {
    // The background over the parent's picture joins once cameras can fill.
    KtState::draw();
}

void KtSubState::destroy() {
    KtState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState.reset();
}

} // namespace kite
