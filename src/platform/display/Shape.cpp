/*
 * Takes a shape's bounds from its drawing, or a default Rectangle without one.
 */
#include "platform/display/Shape.h"

namespace platform {

Rectangle Shape::localBounds() { return graphics_.bounds().value_or(Rectangle()); }

} // namespace platform
