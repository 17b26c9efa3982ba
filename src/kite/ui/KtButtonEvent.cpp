#include "kite/ui/KtButtonEvent.h"

#include "kite/sound/KtSound.h"

namespace kite {

KtButtonEvent::KtButtonEvent(std::function<void()> callback_, std::shared_ptr<KtSound> sound_)
    : callback(std::move(callback_)), sound(std::move(sound_)) {}

void KtButtonEvent::fire() {
    if (callback) {
        // A copy: the callback may clear this event while it runs.
        auto run = callback;
        run();
    }
    if (sound) sound->play(true);
}

void KtButtonEvent::destroy() {
    callback = nullptr;
    if (sound) sound->destroy();
    sound = nullptr;
}

} // namespace kite
