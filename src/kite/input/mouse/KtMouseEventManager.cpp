#include "kite/input/mouse/KtMouseEventManager.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"

namespace kite {

Listener<void()> KtMouseEventManager::removeAllListener() {
    return Listener<void()>(std::static_pointer_cast<KtMouseEventManager>(shared_from_this()),
                            &KtMouseEventManager::removeAll);
}

void KtMouseEventManager::init() {
    KtBasic::init();
    if (KtG::signals) {
        KtG::signals->preStateSwitch->add(removeAllListener());
        listening_ = true;
    }
}

void KtMouseEventManager::destroy() {
    removeAll();
    if (listening_ && KtG::signals) KtG::signals->preStateSwitch->remove(removeAllListener());
    listening_ = false;
    KtBasic::destroy();
}

void KtMouseEventManager::removeAll() { ++removeAllCount_; }

} // namespace kite
