#pragma once

#include "kite/util/IKtDestroyable.h"

#include <functional>
#include <memory>

namespace kite {

class KtSound;

// One of a button's events: a callback and a sound, both optional.
class KtButtonEvent : public IKtDestroyable {
public:
    std::function<void()> callback;
    std::shared_ptr<KtSound> sound;

    explicit KtButtonEvent(std::function<void()> callback = nullptr, std::shared_ptr<KtSound> sound = nullptr);

    // The callback, then the sound from its start. The callback may destroy
    // this event (with its button); the sound is then gone and not played.
    void fire();
    // Drops the callback, destroys the sound.
    void destroy() override;
};

using KtButtonEventPtr = std::shared_ptr<KtButtonEvent>;

} // namespace kite
