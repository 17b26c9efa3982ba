#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>

namespace platform {
class Event;
}

namespace kite {

// The display object the platform shows while the asset libraries load. It
// hears "progress" and the cancelable "complete" from the platform and, by
// preventing "complete", keeps itself up until it sends "unload".
//
// Two-phase: make it with kite::make so that init's listeners are in place.
class DefaultPreloader : public platform::Sprite {
public:
    ~DefaultPreloader() override = default;

    // Listens for "addedToStage".
    void init();

    // Hooks; the base versions do nothing but onLoaded, which sends "unload".
    virtual void onInit() {}
    virtual void onLoaded();
    virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal);

    void onAddedToStage();
    void onProgress(platform::Event& event);
    void onComplete(platform::Event& event);

    // Sends "unload" (neither bubbling nor cancelable).
    void dispatchUnload();

    virtual const char* className() const { return "kite.system._KtBasePreloader.DefaultPreloader"; }

private:
    platform::ListenerId addedListener_ = 0;
    platform::ListenerId progressListener_ = 0;
    platform::ListenerId completeListener_ = 0;
};

} // namespace kite
