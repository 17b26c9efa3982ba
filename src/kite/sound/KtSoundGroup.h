#pragma once

#include "kite/util/KtProperty.h"

#include <memory>
#include <vector>

namespace kite {

class KtSound;

// Sounds that share a volume factor (the front end keeps one for music and
// one for everything else). A sound is in at most one group; add, remove and
// KtSound::set_group keep both sides in step. The volume is not clamped.
class KtSoundGroup : public IKtProperties, public std::enable_shared_from_this<KtSoundGroup> {
public:
    std::vector<std::shared_ptr<KtSound>> sounds;

    explicit KtSoundGroup(double volume = 1) : volume_(volume) {}

    // False when the sound is already a member (or null).
    bool add(const std::shared_ptr<KtSound>& sound);
    // False when the sound is not a member.
    bool remove(const std::shared_ptr<KtSound>& sound);

    double get_volume() const { return volume_; }
    // Stored as given, then every member applies its volume again.
    double set_volume(double value);

    // "volume", for sliders and tweens.
    KtPropertyRef findProperty(std::string_view name) override;

private:
    double volume_ = 1;
};

} // namespace kite
