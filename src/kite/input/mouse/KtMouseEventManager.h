#pragma once

#include "kite/KtBasic.h"
#include "kite/util/KtListener.h"

#include <memory>

namespace kite {

// Mouse events on sprites (a plug-in). So far only its part in state
// switches: every registration is dropped at preStateSwitch.
class KtMouseEventManager : public KtBasic {
public:
    // The engine's mouse-event manager, set by the plug-in front end.
    static inline std::shared_ptr<KtMouseEventManager> globalManager;

    void init();
    void destroy() override;
    // Drops every registration.
    void removeAll();

    // Times removeAll ran; lets the state-switch order be seen.
    int removeAllCount() const { return removeAllCount_; }

    const char* className() const override { return "kite.input.mouse.KtMouseEventManager"; }

private:
    Listener<void()> removeAllListener();
    bool listening_ = false;
    int removeAllCount_ = 0;
};

} // namespace kite
