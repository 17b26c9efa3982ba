/*
 * Completes sound ids with an extension before the asset library is asked for them, and logs each
 * missing-asset line once until initStatics clears that memory and restores the defaults.
 */
#include "kite/system/KtAssets.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include "platform/app/Assets.h"
#include "platform/media/Sound.h"
#include "platform/util/SaidOnce.h"

namespace kite {

std::string KtAssets::getSoundId(const std::string& id) {
    for (const char* ext : {".mp3", ".ogg", ".wav"}) {
        std::string e(ext);
        // The size test guards the subtraction, which would wrap for a shorter id. With the
        // default extension "hit" becomes "hit.ogg", and "hit.OGG" becomes "hit.OGG.ogg".
        if (id.size() >= e.size() && id.compare(id.size() - e.size(), e.size(), e) == 0) return id;
    }
    return id + "." + defaultSoundExtension;
}

std::shared_ptr<platform::Sound> KtAssets::getSound(const std::string& id) {
    return platform::Assets::getSound(getSoundId(id), true);
}

namespace {

// The scope of the engine's lines about missing assets.
constexpr std::string_view kMissingAssetLines = "engine assets";

} // namespace

void KtAssets::reportMissing(const std::string& line) {
    // The log is tested first, so a line reported while there is no log is not marked as said.
    if (KtG::log && platform::said_once::first(kMissingAssetLines, line)) KtG::log->error(line);
}

void KtAssets::initStatics() {
    platform::said_once::forget(kMissingAssetLines);
    defaultSoundExtension = kDefaultSoundExtension;
    FONT_DEFAULT = kFontDefault;
    FONT_DEBUGGER = kFontDebugger;
}

} // namespace kite
