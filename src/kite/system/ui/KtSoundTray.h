#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kite {

// The small volume overlay at the top centre of the window: "VOLUME" over
// ten bars, shown with a beep when the volume keys change the volume or the
// mute flag. It rests for a second, slides up out of view in two, and once
// hidden writes "mute" and "volume" to the engine save.
//
// A platform display object in window coordinates, above the cameras; the
// game loop (KtGame::soundTray) centres it on resize and updates it once per
// displayed frame with the frame's real milliseconds while it is active.
class KtSoundTray : public platform::Sprite {
public:
    // Showing or sliding out.
    bool active = false;
    // Seconds left before the slide.
    double _timer = 0;
    std::vector<std::shared_ptr<platform::Bitmap>> _bars;
    int32_t _width = 80;
    double _defaultScale = 2.0;
    std::string volumeUpSound = "kite/sounds/beep";
    std::string volumeDownSound = "kite/sounds/beep";
    // Shows without a sound.
    bool silent = false;

    // Builds the tray hidden, just above the top edge. Made with
    // kite::make<KtSoundTray>() (the display list needs the tray owned first).
    void init();

    void screenCenter();
    // Plays the up or down sound, puts the tray at the top and lights one bar
    // per tenth of the global volume (none while muted).
    void show(bool up = false);
    // ms: the last frame's milliseconds.
    void update(double ms);

    const std::shared_ptr<platform::TextField>& label() const { return label_; }

private:
    std::shared_ptr<platform::TextField> label_;
};

} // namespace kite
