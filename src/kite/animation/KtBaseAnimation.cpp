/*
 * Stores an animation's frame index and passes it to the controller, but only while the controller
 * has this animation as its current one, so others cannot change the shown frame. destroy cuts the
 * link, after which indices are only stored.
 */
#include "kite/animation/KtBaseAnimation.h"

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

KtPropertyRef KtBaseAnimation::findProperty(std::string_view name_) {
    using Table = KtPropertyTable<KtBaseAnimation>;
    static const Table table{
        Table::number("curIndex", &KtBaseAnimation::get_curIndex, &KtBaseAnimation::set_curIndex),
        Table::other("name"),
        Table::other("parent"),
    };
    return table.find(this, name_);
}

} // namespace kite
