#pragma once
#include "game/Bad.h"
