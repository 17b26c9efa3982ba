#pragma once

#include "kite/input/keyboard/KtKey.h"

#include <functional>
#include <vector>

namespace kite {

// KtG::sound: music, sounds and the volume. The engine has no sound objects
// yet, so these are the points where the frame loop reaches them, and the
// keys that mute and change the volume.
class SoundFrontEnd {
public:
    double volume = 1.0;
    bool muted = false;
    // Told the effective volume (0 while muted) when it changes.
    std::function<void(double)> volumeHandler;
    // Released since the last step, they act in the next one: mute first,
    // then up, then down, one action per step.
    std::vector<int> volumeUpKeys{KtKey::PLUS, KtKey::NUMPADPLUS};
    std::vector<int> volumeDownKeys{KtKey::MINUS, KtKey::NUMPADMINUS};
    std::vector<int> muteKeys{KtKey::ZERO, KtKey::NUMPADZERO};

    // One engine step of the music, the sounds and the volume keys.
    void update(double elapsed);
    // Destroys the music and the sounds that do not persist; with force, all.
    void destroy(bool force = false);
    // Resume / pause the music and every sound.
    void onFocus();
    void onFocusLost();

    // Clamped to [0, 1]; returns the stored value.
    double set_volume(double value);
    void toggleMuted();
    // Unmutes and adds amount to the volume.
    void changeVolume(double amount);
};

} // namespace kite
