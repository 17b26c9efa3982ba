#pragma once
// breaks: platform includes the engine
#include "kite/KtThing.h"
#include <SDL_video.h>
#include <nlohmann/json.hpp>
