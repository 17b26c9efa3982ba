#pragma once

#include "platform/app/AppEvent.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// Shows an application's own loading screen while its assets load. The
// display is added to the root clip and receives "progress" events from
// update(); start() sends it a cancelable "complete". A display that prevents
// it is kept until it dispatches "unload" itself; otherwise "unload" follows
// at once. On "unload" the display leaves the display list and onComplete
// runs (once, and never before start()).
class Preloader {
public:
    // A null display skips the screen: start() completes at once.
    explicit Preloader(DisplayObjectPtr display = nullptr);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    AppEvent<> onComplete;

    void update(int loaded, int total);
    void start();

    const DisplayObjectPtr& display() const { return display_; }
    bool started() const { return started_; }
    bool complete() const { return complete_; }

private:
    DisplayObjectPtr display_;
    ListenerId unloadListener_ = 0;
    bool started_ = false;
    bool unloaded_ = false;
    bool complete_ = false;
    void onUnload();
    void finish();
};

} // namespace platform
