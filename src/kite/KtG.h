#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kite {

class BaseScaleMode;
class DebuggerFrontEnd;
class KtBasic;
class KtGame;
class KtSave;
class KtState;
class VCRFrontEnd;
class KtCamera;
class KtObject;
class KtRandom;
class KtRect;
class BitmapFrontEnd;
class LogFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class KtGamepadManager;
class KtKeyboard;
class KtMouse;
class KtSwipe;
class CameraFrontEnd;
class InputFrontEnd;
class SoundFrontEnd;
} // namespace kite

namespace platform {
class Stage;
} // namespace platform

namespace kite {

// The engine's global facade: the frame loop, the timing values every update
// reads, the render method, the world bounds and one instance of each front
// end. kite::resetStatics() gives every member its default, in a fixed order.
class KtG {
public:
    KtG() = delete;

    static inline std::shared_ptr<KtRandom> random;
    static inline std::shared_ptr<LogFrontEnd> log;
    // The engine's global signals; made with the defaults, before any engine object.
    static inline std::shared_ptr<SignalFrontEnd> signals;
    // Plug-ins updated and drawn before the current state; made when the engine starts.
    static inline std::shared_ptr<PluginFrontEnd> plugins;
    // Subdivision depth of the collision quad tree; values <= 0 act as 1.
    static inline int32_t worldDivisions = 6;
    // The first (default) camera.
    static inline std::shared_ptr<KtCamera> camera;
    // The area that collision queries search; owned by the facade.
    static inline KtRect* worldBounds = nullptr;

    // Every pair of overlapping objects of one group (or object), or of two,
    // over worldBounds: processCallback decides whether a pair counts (all
    // do without one), notifyCallback hears of each pair that counts, once.
    // True when any pair counted. Objects are given as objects or groups;
    // the same argument twice tests one group against itself.
    static bool overlap(const std::shared_ptr<KtBasic>& objectOrGroup1 = nullptr,
                        const std::shared_ptr<KtBasic>& objectOrGroup2 = nullptr,
                        const std::function<void(KtObject&, KtObject&)>& notifyCallback = nullptr,
                        const std::function<bool(KtObject&, KtObject&)>& processCallback = nullptr);

    // --- Graphics ---
    // The graphic cache.
    static inline std::shared_ptr<BitmapFrontEnd> bitmap;

    // ---- Frame loop, timing, save and scale mode ----
    enum class RenderMethod { DRAW_TILES, BLITTING };

    static inline bool autoPause = true;       // losing focus pauses the game
    static inline bool fixedTimestep = true;   // fixed steps, or one measured step per frame
    static inline double timeScale = 1.0;
    static inline double animationTimeScale = 1.0;
    static inline std::shared_ptr<KtGame> game;
    static inline std::optional<RenderMethod> renderMethod;
    static inline bool renderBlit = false;
    static inline bool renderTile = false;
    static inline double elapsed = 0;          // seconds the current step advances
    static inline double maxElapsed = 0.1;     // cap of elapsed with variable timestep
    static inline int32_t width = 0;           // game size in game pixels
    static inline int32_t height = 0;
    static inline int32_t initialWidth = 0;
    static inline int32_t initialHeight = 0;
    static inline std::shared_ptr<BaseScaleMode> scaleMode;
    static inline std::shared_ptr<KtSave> save;
    static inline std::shared_ptr<DebuggerFrontEnd> debugger;
    static inline std::shared_ptr<VCRFrontEnd> vcr;

    // Binds the frame loop and creates the per-game front ends; the KtGame
    // constructor calls it once.
    static void init(const std::shared_ptr<KtGame>& game, int32_t width, int32_t height);
    // Restores the global values and reseeds the random generator.
    static void reset();
    static void initRenderMethod();
    // Binds the engine save to the application's file name, once; an empty
    // save takes over the values of an older save named "kite".
    static void initSave();

    static int32_t get_updateFramerate() { return updateFramerate_; }
    static int32_t get_drawFramerate() { return drawFramerate_; }
    // Both return their argument. A negative update rate is kept as it is and
    // steps every |1000 / value| ms; a negative draw rate gives |value|. 0 is
    // refused with a warning and the old rate stays (a step of 1000/0 ms would
    // stop the loop). Before a game exists only the value is kept;
    // KtGame::create sets the rates it is given.
    static int32_t set_updateFramerate(int32_t value);
    static int32_t set_drawFramerate(int32_t value);

    // Asks the current state to leave for nextState; after its outro the
    // switch happens at the start of the next step. Only the last request counts.
    // A null state is refused with an error log; the current state stays.
    static void switchState(const std::shared_ptr<KtState>& nextState);

    // The stage the game is on (before that, the application's stage, which
    // the mouse listens to); null when there is none.
    static platform::Stage* get_stage();

    static bool get_fullscreen();
    static bool set_fullscreen(bool value);

    // Input: gamepads. Set once by the engine's start-up.
    static inline std::shared_ptr<KtGamepadManager> gamepads;

    // ---- Input: keys, mouse, swipes ----
    // The keyboard; set once by init.
    static inline std::shared_ptr<KtKeyboard> keys;
    // The current mouse. Setting one while another is listed puts the new
    // one in its place in KtG::inputs and destroys the old; when the old one
    // is not listed, it stays. The first mouse is added to KtG::inputs.
    static const std::shared_ptr<KtMouse>& get_mouse() { return mouse_; }
    static std::shared_ptr<KtMouse> set_mouse(const std::shared_ptr<KtMouse>& value);
    // The mouse buttons' gestures of the current step; emptied at its end.
    static inline std::vector<std::shared_ptr<KtSwipe>> swipes;

    // ---- Cameras, inputs and sound: the front ends the frame loop drives ----
    // The camera list; made with the defaults.
    static inline std::shared_ptr<CameraFrontEnd> cameras;
    // The input managers, updated once per step; made with the defaults.
    static inline std::shared_ptr<InputFrontEnd> inputs;
    // Music and sounds; made by init.
    static inline std::shared_ptr<SoundFrontEnd> sound;

    // The facade's static defaults; part of kite::resetStatics().
    static void initStatics();

private:
    // The timing values and world divisions, as both initStatics and reset
    // give them.
    static void resetTiming();

    static inline int32_t updateFramerate_ = 0;
    static inline int32_t drawFramerate_ = 0;
    static inline std::shared_ptr<KtMouse> mouse_;
};

} // namespace kite
