/*
 * Turns the platform's loading events into hook calls: being added to the stage runs onInit and a
 * first onUpdate, progress leads to onUpdate, and completion leads to onLoaded. A subclass that
 * overrides onLoaded has to call dispatchUnload itself at some point, or the preloader stays up.
 */
#include "kite/system/_KtBasePreloader/DefaultPreloader.h"

#include "kite/math/KtNumeric.h"
#include "platform/events/ProgressEvent.h"

namespace kite {

void DefaultPreloader::init() {
    addedListener_ = addEventListener(platform::Event::ADDED_TO_STAGE,
                                      [this](platform::Event&) { onAddedToStage(); });
}

void DefaultPreloader::onAddedToStage() {
    // Removed first, so being added to the stage again doesn't run onInit twice.
    removeEventListener(platform::Event::ADDED_TO_STAGE, addedListener_);
    onInit();
    // The platform reports no byte counts for the program itself.
    onUpdate(0, 0);
    progressListener_ = addEventListener(platform::ProgressEvent::PROGRESS,
                                         [this](platform::Event& e) { onProgress(e); });
    completeListener_ = addEventListener(platform::Event::COMPLETE, [this](platform::Event& e) { onComplete(e); });
}

void DefaultPreloader::onProgress(platform::Event& event) {
    auto* progress = dynamic_cast<platform::ProgressEvent*>(&event);
    if (!progress) return;
    onUpdate(toInt32(progress->bytesLoaded), toInt32(progress->bytesTotal));
}

void DefaultPreloader::onComplete(platform::Event& event) {
    // Prevented, so the platform waits for our "unload".
    event.preventDefault();
    // Both listeners go before onLoaded runs, so a repeated "complete" can't send a second
    // "unload".
    removeEventListener(platform::ProgressEvent::PROGRESS, progressListener_);
    removeEventListener(platform::Event::COMPLETE, completeListener_);
    onLoaded();
}

void DefaultPreloader::onLoaded() { dispatchUnload(); }

void DefaultPreloader::onUpdate(int32_t, int32_t) {}

void DefaultPreloader::dispatchUnload() {
    platform::Event unload(platform::Event::UNLOAD, false, false);
    dispatchEvent(unload);
}

} // namespace kite
