#include "kite/sound/KtSoundGroup.h"

#include "kite/sound/KtSound.h"

#include <algorithm>

namespace kite {

bool KtSoundGroup::add(const std::shared_ptr<KtSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
    sounds.push_back(sound);
    sound->set_group(shared_from_this());
    return true;
}

bool KtSoundGroup::remove(const std::shared_ptr<KtSound>& sound) {
    auto it = std::find(sounds.begin(), sounds.end(), sound);
    if (!sound || it == sounds.end()) return false;
    // Held: the member list may be all that keeps the sound.
    std::shared_ptr<KtSound> keep = sound;
    keep->set_group(nullptr);
    it = std::find(sounds.begin(), sounds.end(), keep);
    if (it != sounds.end()) sounds.erase(it);
    return true;
}

double KtSoundGroup::set_volume(double value) {
    volume_ = value;
    // A copy: a member may leave the group while it applies its volume.
    auto members = sounds;
    for (auto& sound : members) sound->updateTransform();
    return value;
}

KtPropertyRef KtSoundGroup::findProperty(std::string_view name) {
    static const KtPropertyTable<KtSoundGroup> table{
        KtPropertyTable<KtSoundGroup>::number("volume", &KtSoundGroup::get_volume, &KtSoundGroup::set_volume),
    };
    return table.find(this, name);
}

} // namespace kite
