#pragma once

#include "kite/KtState.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class Sound;
}

namespace kite {

class KtSound;
class KtTimer;
class KtTween;

// The engine's splash screen, shown before the game's first state unless the
// game skips it: on black, the logo appears in five coloured pieces within
// about 0.64 s, the engine's name below it takes each new piece's colour, the
// splash sound plays, both fade out over 3 s and then the game switches to
// nextState. While it runs it owns the camera colour, the fixed timestep,
// auto-pause and the keyboard, and gives them back when the fade ends.
//
// Logo and name are platform display objects on the stage itself, above the
// game's canvas.
class KtSplash : public KtState {
public:
    using StateFactory = std::function<std::shared_ptr<KtState>()>;

    // Makes the state the splash hands over to; the frame loop sets it.
    static inline StateFactory nextState;
    // No splash sound.
    static inline bool muted = false;
    // The text under the logo.
    static constexpr const char* ENGINE_NAME = "Kite";
    // The splash's own sound, fetched with KtAssets::getSound.
    static constexpr const char* SOUND_ID = "kite/sounds/kite";

    std::shared_ptr<platform::Sprite> _sprite;
    platform::Graphics* _gfx = nullptr;
    std::shared_ptr<platform::TextField> _text;
    std::vector<double> _times;
    std::vector<uint32_t> _colors;
    std::vector<std::function<void()>> _functions;
    int32_t _curPart = 0;
    uint32_t _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;

    // The statics' defaults; part of kite::resetStatics().
    static void initStatics();

    void destroy() override;
    void create() override;
    void onResize(int32_t width, int32_t height) override;

    void timerCallback(KtTimer& timer);
    void onComplete(KtTween& tween);

    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();

    // "muted" reads and writes the static of that name.
    KtPropertyRef findProperty(std::string_view name) override;

    const char* className() const override { return "kite.system.KtSplash"; }

private:
    std::shared_ptr<KtSound> sound_;
    std::shared_ptr<platform::Sound> chime_;

    void drawPiece(int32_t index);
    void startTimers();
    void addDisplayObjects();
    void playSound();
    void removeDisplayObjects();
    void restoreSettings();
    double get_muted() const { return muted ? 1 : 0; }
    void set_muted(double value) { muted = value != 0; }
};

} // namespace kite
