#pragma once

namespace kite {

// KtG::sound: music, sounds and the volume. The engine has no sound objects
// yet, so these are the points where the frame loop reaches them.
class SoundFrontEnd {
public:
    double volume = 1.0;
    bool muted = false;

    // One engine step of the music and the sounds.
    void update(double elapsed);
    // Destroys the music and the sounds that do not persist; with force, all.
    void destroy(bool force = false);
    // Resume / pause the music and every sound.
    void onFocus();
    void onFocusLost();
};

} // namespace kite
