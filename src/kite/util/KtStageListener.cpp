/*
 * Registers one listener on a stage and takes it off again; an id_ of 0 means none is held.
 */
#include "kite/util/KtStageListener.h"

#include "platform/display/Stage.h"

namespace kite {

void KtStageListener::add(platform::Stage* stage, const std::string& type, platform::EventListener listener) {
    remove();
    if (!stage) return;
    // Held weakly, so remove() can skip a stage that has gone.
    stage_ = std::static_pointer_cast<platform::Stage>(stage->weak_from_this().lock());
    type_ = type;
    id_ = stage->addEventListener(type, std::move(listener));
}

void KtStageListener::remove() {
    if (id_ == 0) return;
    if (auto stage = stage_.lock()) stage->removeEventListener(type_, id_);
    stage_.reset();
    id_ = 0;
}

} // namespace kite
