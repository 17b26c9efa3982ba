#include "kite/animation/KtAnimation.h"

#include "kite/animation/KtAnimationController.h"

namespace kite {

int32_t KtBaseAnimation::set_curIndex(int32_t value) {
    curIndex_ = value;
    if (parent && parent->_curAnim.get() == this) parent->set_frameIndex(value);
    return value;
}

void KtBaseAnimation::destroy() {
    parent = nullptr;
    name.reset();
}

} // namespace kite
