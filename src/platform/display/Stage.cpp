/*
 * Holds the root's size, frame rate, display state and weakly held focus; bad sizes and rates are
 * dropped without an error. Hits that nothing else takes fall back to the stage, and errors go to
 * listeners before being rethrown.
 */
#include "platform/display/Stage.h"

#include "platform/events/UncaughtErrorEvent.h"

#include <cmath>

namespace platform {

Stage::Stage(int width, int height) {
    stage_ = this;
    setStageSize(width, height);
}

void Stage::setStageSize(int width, int height) {
    // A minimised window reports 0 x 0; layouts must keep the last real size.
    if (width <= 0 || height <= 0) return;
    stageWidth_ = width;
    stageHeight_ = height;
}

void Stage::setFrameRate(double fps) {
    // NaN, infinity, zero and negative values leave the previous rate in place.
    if (std::isfinite(fps) && fps > 0) frameRate_ = fps;
}

void Stage::setDisplayState(StageDisplayState state) {
    if (displayStateHandler_) displayStateHandler_(state);
    displayState_ = state;
}

InteractiveObject* Stage::focus() const {
    auto f = focus_.lock();
    // The cast relies on setFocus, which stores nothing but InteractiveObjects; an expired focus
    // reads as null.
    return f ? static_cast<InteractiveObject*>(f.get()) : nullptr;
}

void Stage::setFocus(InteractiveObject* object) {
    if (!object) {
        focus_.reset();
        return;
    }
    // An object that no shared_ptr owns yields an empty weak pointer, so focus() then returns
    // null.
    focus_ = object->weak_from_this();
}

InteractiveObject* Stage::hitTestInteractive(const Point& global) {
    InteractiveObject* hit = DisplayObjectContainer::hitTestInteractive(global);
    return hit ? hit : this;
}

void Stage::handleError(std::exception_ptr error) {
    if (!error) return;
    UncaughtErrorEvent event(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    if (uncaughtErrorEvents_.dispatchEvent(event)) std::rethrow_exception(error);
}

} // namespace platform
