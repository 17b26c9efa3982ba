#include "platform/ui/Mouse.h"

#include <SDL.h>

namespace platform {

namespace {
bool& visibleFlag() {
    static bool visible = true;
    return visible;
}

// Without SDL's video system there is no cursor to change; the wish is kept.
void apply(bool visible) {
    visibleFlag() = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

void Mouse::hide() { apply(false); }
void Mouse::show() { apply(true); }
bool Mouse::isVisible() { return visibleFlag(); }

} // namespace platform
