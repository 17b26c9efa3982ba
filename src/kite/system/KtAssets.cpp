#include "kite/system/KtAssets.h"

#include "platform/app/Assets.h"
#include "platform/media/Sound.h"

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

} // namespace kite
