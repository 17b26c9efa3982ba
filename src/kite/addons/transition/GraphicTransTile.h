#pragma once

#include "kite/graphics/KtBitmapDataClass.h"
#include "platform/display/BitmapData.h"

namespace kite {

// The engine's tile sheets for tile transitions: 544 x 32 pixels, 17 white
// frames of 32 x 32 growing from nothing (frame 0) to the full square
// (frame 16). Read from the engine's assets; a missing sheet is logged as an
// error and gives no bitmap.
class GraphicTransTileDiamond {
public:
    static constexpr const char* ASSET_ID = "kite/images/transitions/tile_diamond.png";
    static platform::BitmapDataPtr make();
    static KtBitmapDataClass bitmapDataClass();
};

class GraphicTransTileSquare {
public:
    static constexpr const char* ASSET_ID = "kite/images/transitions/tile_square.png";
    static platform::BitmapDataPtr make();
    static KtBitmapDataClass bitmapDataClass();
};

class GraphicTransTileCircle {
public:
    static constexpr const char* ASSET_ID = "kite/images/transitions/tile_circle.png";
    static platform::BitmapDataPtr make();
    static KtBitmapDataClass bitmapDataClass();
};

} // namespace kite
