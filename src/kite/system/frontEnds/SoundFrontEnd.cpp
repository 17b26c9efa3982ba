#include "kite/system/frontEnds/SoundFrontEnd.h"

#include "kite/KtG.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKeyboard.h"

#include <algorithm>

namespace kite {

void SoundFrontEnd::update(double) {
    const auto& keys = KtG::keys;
    if (!keys) return;
    if (keys->checkKeyArrayState(muteKeys, KtInputStatus::JUST_RELEASED)) {
        toggleMuted();
    } else if (keys->checkKeyArrayState(volumeUpKeys, KtInputStatus::JUST_RELEASED)) {
        changeVolume(0.1);
    } else if (keys->checkKeyArrayState(volumeDownKeys, KtInputStatus::JUST_RELEASED)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::destroy(bool) {}

void SoundFrontEnd::onFocus() {}

void SoundFrontEnd::onFocusLost() {}

double SoundFrontEnd::set_volume(double value) {
    // NaN would pass a plain clamp; it counts as silence.
    double clamped = value != value ? 0 : std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : clamped);
    volume = clamped;
    return clamped;
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
}

void SoundFrontEnd::changeVolume(double amount) {
    muted = false;
    set_volume(volume + amount);
}

} // namespace kite
