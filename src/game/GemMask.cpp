#include "game/GemMask.h"

namespace game {

// The image class is built on the first call and shared by later ones.
const kite::KtBitmapDataClass& GemMask::bitmapClass() {
    static const kite::KtBitmapDataClass cls{"GemMask", [] { return platform::BitmapData::decodePng(pngBytes()); }};
    return cls;
}

} // namespace game
