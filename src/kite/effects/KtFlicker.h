#pragma once

#include "kite/util/IKtDestroyable.h"

#include <functional>
#include <memory>

namespace kite {

class KtObject;
class KtTimer;

// The record of one flickering object: what blinks, the timer that drives
// it and two callbacks. It owns none of them.
class KtFlicker : public IKtDestroyable {
public:
    using Callback = std::function<void(KtFlicker&)>;

    std::weak_ptr<KtObject> object;
    std::weak_ptr<KtTimer> timer;
    Callback completionCallback;
    Callback progressCallback;

    // Drops the four references; the object and the timer are left as they are.
    void destroy() override;

    const char* className() const { return "kite.effects.KtFlicker"; }
};

} // namespace kite
