#pragma once

#include "kite/graphics/KtBitmapDataClass.h"
#include "platform/display/BitmapData.h"

namespace kite {

// The default mouse cursor: a 24 x 32 arrow whose tip, the hot spot, is the
// top-left pixel. Read from the engine asset "kite/images/ui/cursor.png";
// when that is missing an error is logged and the arrow is drawn here.
class GraphicCursor {
public:
    static constexpr const char* ASSET_ID = "kite/images/ui/cursor.png";
    static constexpr int WIDTH = 24;
    static constexpr int HEIGHT = 32;

    // A new bitmap each call.
    static platform::BitmapDataPtr make();
    static KtBitmapDataClass bitmapDataClass();

private:
    static platform::BitmapDataPtr drawArrow();
};

} // namespace kite
