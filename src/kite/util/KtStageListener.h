#pragma once

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace platform {
class Stage;
} // namespace platform

namespace kite {

// One listener on the stage, removed by remove() or, at the latest, when the
// holder goes, so an object freed without destroy() leaves nothing behind
// that could call into it.
class KtStageListener {
public:
    KtStageListener() = default;
    ~KtStageListener() { remove(); }
    KtStageListener(const KtStageListener&) = delete;
    KtStageListener& operator=(const KtStageListener&) = delete;

    // Replaces any earlier registration. Nothing happens without a stage.
    void add(platform::Stage* stage, const std::string& type, platform::EventListener listener);
    void remove();
    bool added() const { return id_ != 0; }

private:
    std::weak_ptr<platform::Stage> stage_;
    std::string type_;
    platform::ListenerId id_ = 0;
};

} // namespace kite
