/*
 * Finds a font by asset id and registers it from its library when it is not yet known.
 */
#include "platform/app/Assets.h"
#include "platform/text/Font.h"

namespace platform {

FontPtr Assets::getFont(const std::string& id, bool /*useCache: fonts stay registered*/) {
    if (FontPtr known = Font::findByAssetId(id)) return known;
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::FONT)) {
        reportMissing(id, "FONT");
        return nullptr;
    }
    // Registered under the full id, because the lookup above searches by it.
    return Font::registerFont(lib->getPath(local), id);
}

} // namespace platform
