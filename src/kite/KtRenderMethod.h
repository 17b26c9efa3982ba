#pragma once

#include "kite/KtG.h"

namespace kite {

// The render method chosen once at start-up (KtG::renderMethod).
using KtRenderMethod = KtG::RenderMethod;

} // namespace kite
