#include "kite/system/KtAssets.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include "platform/app/Assets.h"
#include "platform/media/Sound.h"

#include <set>

namespace kite {

std::string KtAssets::getSoundId(const std::string& id) {
    for (const char* ext : {".mp3", ".ogg", ".wav"}) {
        std::string e(ext);
        if (id.size() >= e.size() && id.compare(id.size() - e.size(), e.size(), e) == 0) return id;
    }
    return id + "." + defaultSoundExtension;
}

std::shared_ptr<platform::Sound> KtAssets::getSound(const std::string& id) {
    return platform::Assets::getSound(getSoundId(id), true);
}

namespace {

std::set<std::string>& reported() {
    static std::set<std::string> lines;
    return lines;
}

} // namespace

void KtAssets::reportMissing(const std::string& line) {
    if (KtG::log && reported().insert(line).second) KtG::log->error(line);
}

void KtAssets::initStatics() { reported().clear(); }

} // namespace kite
