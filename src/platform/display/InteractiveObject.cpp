/*
 * Answers a mouse hit with the object itself, or null when hidden, disabled or missed.
 */
#include "platform/display/InteractiveObject.h"

namespace platform {

InteractiveObject* InteractiveObject::hitTestInteractive(const Point& global) {
    if (!visible() || !mouseEnabled()) return nullptr;
    return hitTestPoint(global.x, global.y, true) ? this : nullptr;
}

} // namespace platform
