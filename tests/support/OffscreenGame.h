#pragma once

#include "platform/display/BitmapData.h"
#include "support/EngineSaveSandbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kite {
class KtGame;
class KtState;
} // namespace kite

namespace platform {
class MovieClip;
class Stage;
} // namespace platform

namespace testing_support {

// A real game on an offscreen stage, driven frame by frame from a scripted
// clock: the stage's context type is "opengl" (the engine draws with quads,
// read back through OpenGL) or "software" (the engine blits, read back from
// the CPU renderer). The engine's and the platform's statics are reset and
// the shipped asset manifest is loaded first; everything is put back when it
// goes.
class OffscreenGame {
public:
    using StateFactory = std::function<std::shared_ptr<kite::KtState>()>;

    // ok() is false, with why() set, when "opengl" is asked for and OpenGL
    // is missing; nothing is started then. beforeStart runs once the statics
    // are reset, before the game (and its first state) is made.
    OffscreenGame(int width, int height, const std::string& contextType, StateFactory initialState,
                  const std::function<void()>& beforeStart = nullptr);
    ~OffscreenGame();
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    bool ok() const { return game_ != nullptr; }
    const std::string& why() const { return why_; }
    kite::KtGame& game() { return *game_; }

    // Frames that run exactly one engine step each (and draw once).
    void step(int frames = 1);
    // One frame after ms milliseconds of the clock.
    void tick(int ms);
    // Engine steps run so far; inside a step, that step's number.
    int steps() const { return steps_; }
    // The stage as it is drawn now.
    platform::BitmapDataPtr frame();

private:
    EngineSaveSandbox sandbox_;
    bool gl_ = false;
    std::string why_;
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::MovieClip> root_;
    std::shared_ptr<kite::KtGame> game_;
    std::int64_t now_ = 0;
    int frames_ = 0;
    int steps_ = 0;
};

// Writes a frame as a PNG into the test binary's folder, to look at.
void saveFrame(const platform::BitmapData& frame, const std::string& file);

} // namespace testing_support
