/*
 * Loads the engine's three tile sheets through one shared loader and pairs each maker function
 * with a class name, so that code taking an image class can create the bitmap itself.
 */
#include "kite/addons/transition/GraphicTransTile.h"

#include "kite/KtG.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Assets.h"

#include <string>

namespace kite {

namespace {

// An id that does not exist and an id that exists but yields no bitmap both end in the report and
// a null result.
platform::BitmapDataPtr loadSheet(const char* id) {
    if (platform::Assets::exists(id))
        if (auto bitmap = platform::Assets::getBitmapData(id, false)) return bitmap;
    KtAssets::reportMissing(std::string("Could not find a BitmapData asset with ID '") + id + "'.");
    return nullptr;
}

} // namespace

platform::BitmapDataPtr GraphicTransTileDiamond::make() { return loadSheet(ASSET_ID); }
platform::BitmapDataPtr GraphicTransTileSquare::make() { return loadSheet(ASSET_ID); }
platform::BitmapDataPtr GraphicTransTileCircle::make() { return loadSheet(ASSET_ID); }

// Passes the address of make without calling it, so building this record reads no asset.
KtBitmapDataClass GraphicTransTileDiamond::bitmapDataClass() {
    return {"kite.addons.transition.GraphicTransTileDiamond", &GraphicTransTileDiamond::make};
}
KtBitmapDataClass GraphicTransTileSquare::bitmapDataClass() {
    return {"kite.addons.transition.GraphicTransTileSquare", &GraphicTransTileSquare::make};
}
KtBitmapDataClass GraphicTransTileCircle::bitmapDataClass() {
    return {"kite.addons.transition.GraphicTransTileCircle", &GraphicTransTileCircle::make};
}

} // namespace kite
