#include "game/Bad.h"
// fine: SDL and JSON come through the platform headers
#include <SDL.h>
#include <SDL_keycode.h>
#include <nlohmann/json.hpp>
