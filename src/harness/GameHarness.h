#pragma once

// Scripted play of the real game, in-process and offscreen, for tests and
// benchmarks. The game boots as the program does (application, window
// "Quorlet Brindory" 1280 x 720, preloader, then Main and the first state)
// on a clock that moves only when the harness steps it, with its saves in a
// temporary folder of its own.
//
//   harness::GameHarness game;                 // boots; the preloader shows
//   game.runUntilStarted();                    // past the preloader (>= 1 s)
//   game.step(30);                             // 30 frames of 1/60 s
//   game.click(960, 540);                      // game coordinates, 1920 x 1080
//   game.drag(100, 100, 400, 300);             // press, moves, release
//   game.key(SDLK_ESCAPE);
//   if (auto t = game.findText("Create Quorlet")) game.click(t->centerX(), t->centerY());
//   game.clickText("Menu");                    // the same in one call
//   game.saveFrame("hub.png");                 // the stage as drawn now, as PNG
//   game.restart();                            // a new run on the same saves
//
// Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy. Each input call
// pushes real SDL events and runs one frame, so the game has seen it when the
// call returns. Only one harness may live at a time (the engine is global).
//
// The harness holds the save folder's lock as the game does, from its boot
// until it goes (a restart keeps it): a harness on a folder that a running
// game or another process's harness holds throws save::FolderLock::InUse
// (a platform::Error) with the game's text.

#include "platform/app/Clock.h"
#include "platform/display/BitmapData.h"
#include "platform/util/Json.h"

#include <SDL_keycode.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Application;
class Window;
} // namespace platform

namespace kite {
class KtState;
}

namespace harness {

// A text on screen: a KtText of the current state or of its substates (in
// groups, sprite groups and as button captions), or a text field of the
// display list outside the engine (the preloader's), with its bounds in game
// coordinates.
struct TextHit {
    std::string text;
    double x = 0, y = 0, width = 0, height = 0;
    double centerX() const { return x + width / 2; }
    double centerY() const { return y + height / 2; }
};

class GameHarness {
public:
    struct Options {
        // Where the saves go, and the engine's settings file (in its
        // "Velmora" folder): a run writes nothing outside it. Empty: a fresh
        // temporary folder, removed with the harness. A folder given here is
        // kept.
        std::string storageDir;
        // "opengl", "software", or empty for the platform's choice.
        std::string renderer;
        // Further overrides of window and context attributes, by name.
        platform::Json::Value config = platform::Json::Value::object();
        // Warnings and errors of the engine's log also go to stderr.
        bool echoLog = true;
        // The platform's own clock, each frame paced to 1/60 s as the event
        // loop does (benchmarks); otherwise the harness's stepped clock.
        bool realTime = false;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // ---- Time ----
    // Frames of the loop; each moves the clock by one engine step (about
    // 1/60 s) once the engine runs, by 1000/60 ms before. In real time each
    // frame waits for its 1/60 s instead.
    void step(int frames = 1);
    // Frames until at least ms milliseconds have passed on the clock.
    void advance(double ms);
    // Frames until done() holds (checked before each frame); false when
    // maxFrames ran out first.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Until Main has booted the engine and its first state exists.
    bool runUntilStarted(int maxFrames = 600);
    // Milliseconds on the clock since boot.
    double elapsedMs() const;
    int frames() const { return frames_; }

    // ---- What runs ----
    bool preloaderShowing() const;
    bool started() const;
    std::shared_ptr<kite::KtState> state() const;
    platform::Application& app();
    platform::Window& window();
    // The saves' folder (ending with "/"): "game.json" and "quorlets/".
    const std::string& storageDir() const { return storage_; }
    // The engine's settings file ("volume", "mute", "musicVolume").
    std::string engineSavePath() const;
    // Every warning and error the engine logged since boot, the boot's own
    // (the save folder's lock) included.
    const std::vector<std::string>& logLines() const { return log_; }

    // ---- Input, in game coordinates (1920 x 1080) ----
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    // Press at one frame, release at the next.
    void click(double x, double y);
    // Press at the start, `moves` frames of moves, release at the end.
    void drag(double fromX, double fromY, double toX, double toY, int moves = 10);
    void keyDown(SDL_Keycode key);
    void keyUp(SDL_Keycode key);
    void key(SDL_Keycode key);
    // The window pixel of a game point, and back.
    void toWindow(double x, double y, int& wx, int& wy) const;
    void toGame(double wx, double wy, double& x, double& y) const;

    // ---- The screen ----
    std::vector<TextHit> texts() const;
    // The first text on screen that equals `text`; with partial, that contains it.
    std::optional<TextHit> findText(const std::string& text, bool partial = false) const;
    // Frames until a text shows (checked before each frame); false when
    // maxFrames ran out first.
    bool runUntilText(const std::string& text, int maxFrames = 600, bool partial = false);
    // Hovers over the middle of the text, then clicks there; false (and no
    // input) when no such text shows.
    bool clickText(const std::string& text, bool partial = false);
    // The stage drawn now, top row first, in window pixels.
    platform::BitmapDataPtr frame();
    // frame() as a PNG file; false when it could not be written.
    bool saveFrame(const std::string& path);

    // Takes the game down (the engine save is written, as at exit) and boots
    // it again on the same saves: statics fresh, as a new process has them.
    void restart();

private:
    Options options_;
    std::string tempRoot_;
    std::string storage_;
    std::shared_ptr<platform::SteppedClock> clock_;
    platform::ClockPtr realClock_;
    std::int64_t bootNanos_ = 0;
    int frames_ = 0;
    std::vector<std::string> log_;

    void boot();
    void shutdown();
    void cleanUp();
    void pushMouse(int type, double x, double y);
    void pushKey(bool down, SDL_Keycode key);
};

} // namespace harness
