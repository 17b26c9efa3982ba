/*
 * Shows a display object during loading and dispatches onComplete once when it has gone. start()
 * sends a cancelable COMPLETE; unless prevented, UNLOAD follows, and the listener removes the
 * display and finishes. A display that prevents COMPLETE must send UNLOAD itself later.
 */
#include "platform/app/Preloader.h"

#include "platform/app/Lib.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/ProgressEvent.h"

namespace platform {

Preloader::Preloader(DisplayObjectPtr display) : display_(std::move(display)) {
    if (!display_) return;
    unloadListener_ = display_->addEventListener(Event::UNLOAD, [this](Event&) { onUnload(); });
    if (MovieClipPtr root = Lib::current()) root->addChild(display_);
}

Preloader::~Preloader() {
    // The listener captures this, so it must not outlive the preloader.
    if (display_ && unloadListener_) display_->removeEventListener(Event::UNLOAD, unloadListener_);
}

void Preloader::update(int loaded, int total) {
    if (!display_ || unloaded_) return;
    ProgressEvent ev(ProgressEvent::PROGRESS, false, false, loaded, total);
    display_->dispatchEvent(ev);
}

void Preloader::start() {
    if (started_) return;
    started_ = true;
    // Without a display, or with one already unloaded, no UNLOAD is awaited.
    if (!display_ || unloaded_) {
        finish();
        return;
    }
    Event complete(Event::COMPLETE, false, true);
    display_->dispatchEvent(complete);
    if (!complete.isDefaultPrevented() && !unloaded_) {
        Event unload(Event::UNLOAD);
        display_->dispatchEvent(unload);
    }
}

void Preloader::onUnload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (DisplayObjectContainer* parent = display_->parent()) parent->removeChild(display_.get());
    // An UNLOAD before start() only removes the display; start() then finishes.
    if (started_) finish();
}

void Preloader::finish() {
    if (complete_) return;
    complete_ = true;
    onComplete.dispatch();
}

} // namespace platform
