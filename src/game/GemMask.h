#pragma once

#include "kite/graphics/KtBitmapDataClass.h"

#include <cstdint>
#include <vector>

namespace game {

// The preloader's built-in gem picture, 233 x 277: opaque body colour
// outside the gem, black lines, clear facets through which the bar shows.
class GemMask {
public:
    GemMask() = delete;

    static constexpr int WIDTH = 233;
    static constexpr int HEIGHT = 277;

    // The image class: each make() decodes a new picture.
    static const kite::KtBitmapDataClass& bitmapClass();
    static const std::vector<std::uint8_t>& pngBytes();
};

} // namespace game
