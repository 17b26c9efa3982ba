#pragma once

#include "platform/display/BlendMode.h"

#include <cstdint>

namespace platform {

// Composites n premultiplied source pixels onto n destination pixels with a
// blend mode (LAYER as NORMAL). For renderers that produce their own rows.
void blendSpan(BlendMode mode, std::uint32_t* dst, const std::uint32_t* src, int n);

} // namespace platform
