/*
 * Sets up and resets the engine-wide state that the rest of the program reaches through KtG's
 * static members. initStatics creates the front ends and clears the fields, init ties them to a
 * game, a size and the stage, and reset returns the shared parts to a starting condition while
 * that game stays in place. The two framerate setters keep the game's step length and accumulation
 * limit in agreement. State switches, the fullscreen mode and overlap tests pass through here to
 * the current state, the stage and the quad tree.
 */
#include "kite/KtG.h"

#include "kite/KtBasic.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/KtMake.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/util/KtSave.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/Lib.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"

namespace kite {

// Shared by initStatics and reset, so values a game has set for these fields are lost on either
// call. The framerates are not touched here.
void KtG::resetTiming() {
    elapsed = 0;
    timeScale = 1.0;
    animationTimeScale = 1.0;
    maxElapsed = 0.1;
    autoPause = true;
    fixedTimestep = true;
    worldDivisions = 6;
}

// init dereferences scaleMode, inputs and save without a null check, and they are created here.
// Running this again drops the game, the camera, the plugins and the sound.
void KtG::initStatics() {
    resetTiming();
    scaleMode = std::make_shared<RatioScaleMode>();
    save = std::make_shared<KtSave>();
    debugger = std::make_shared<DebuggerFrontEnd>();
    initialWidth = 0;
    initialHeight = 0;
    game = nullptr;
    vcr = nullptr;
    updateFramerate_ = 0;
    drawFramerate_ = 0;
    random = std::make_shared<KtRandom>();
    log = std::make_shared<LogFrontEnd>();
    signals = std::make_shared<SignalFrontEnd>();
    // The rectangle is taken from the pool once and zeroed after that, so a pointer to it stays
    // good across calls.
    if (!worldBounds) worldBounds = KtRect::get(0, 0, 0, 0);
    worldBounds->x = worldBounds->y = worldBounds->width = worldBounds->height = 0;
    if (bitmap) bitmap->reset();
    bitmap = std::make_shared<BitmapFrontEnd>();
    // The old input managers are destroyed before the front end listing them is replaced.
    if (inputs)
        for (auto& input : inputs->list)
            if (input) input->destroy();
    inputs = std::make_shared<InputFrontEnd>();
    gamepads = nullptr;
    keys = nullptr;
    mouse_ = nullptr;
    swipes.clear();
    cameras = std::make_shared<CameraFrontEnd>();
    camera = nullptr;
    plugins = nullptr;
    sound = nullptr;
}

namespace {

// The input managers hold the platform's device services, which are torn
// down with the program's statics; the managers must go first.
void releaseInputsAtExit() {
    if (KtG::inputs)
        for (auto& input : KtG::inputs->list)
            if (input) input->destroy();
    KtG::gamepads = nullptr;
    KtG::keys = nullptr;
    KtG::inputs = nullptr;
}

} // namespace

void KtG::init(const std::shared_ptr<KtGame>& newGame, int32_t newWidth, int32_t newHeight) {
    // Set first because get_stage, used below and in initRenderMethod, asks the game for its
    // stage.
    game = newGame;
    // The sign is dropped in 64 bits, since the smallest int32_t has no positive counterpart: -800
    // gives 800, and -2147483648 becomes 2147483648, which the mask turns into 0.
    width = static_cast<int32_t>(std::abs(static_cast<int64_t>(newWidth)) & 0x7FFFFFFF);
    height = static_cast<int32_t>(std::abs(static_cast<int64_t>(newHeight)) & 0x7FFFFFFF);
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    platform::Stage* stage = KtG::get_stage();
    // With no stage to measure, the game's own size stands in for the window's.
    scaleMode->onMeasure(stage ? stage->stageWidth() : width, stage ? stage->stageHeight() : height);
    keys = inputs->add(make<KtKeyboard>(stage));
    set_mouse(make<KtMouse>(newGame ? newGame->_inputContainer : nullptr, stage));
    gamepads = inputs->add(make<KtGamepadManager>());
    // After the manager: its device service exists now, so this runs first.
    static const bool releaseRegistered = (std::atexit(releaseInputsAtExit), true);
    (void)releaseRegistered;
    initSave();
    // Plugins that exist already are kept, whereas vcr and sound are replaced on each call.
    if (!plugins) plugins = std::make_shared<PluginFrontEnd>();
    vcr = std::make_shared<VCRFrontEnd>();
    sound = std::make_shared<SoundFrontEnd>();
    // The end writes the engine save as it stands; the volume keys' last
    // change may not be in it yet (the tray saves it when it has slid away).
    KtSharedObject::beforeExitFlush = [] {
        // initStatics sets sound to null, so the hook has to check it when it runs.
        if (KtG::sound) KtG::sound->keepPrefs();
    };
}

// With no current mouse or no input front end, the value is simply stored, and registered if both
// it and the front end exist. Otherwise a null or identical value changes nothing. The result is
// the mouse now in effect, which may differ from the argument.
std::shared_ptr<KtMouse> KtG::set_mouse(const std::shared_ptr<KtMouse>& value) {
    if (!mouse_ || !inputs) {
        mouse_ = inputs && value ? inputs->add(value) : value;
        return mouse_;
    }
    if (!value || value == mouse_) return mouse_;
    if (inputs->replace(mouse_, value)) {
        // The old mouse is held here so that it can be destroyed after mouse_ already points to
        // its successor.
        auto old = mouse_;
        mouse_ = value;
        old->destroy();
    }
    return mouse_;
}

void KtG::reset() {
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    if (sound) sound->destroy(true);
    resetTiming();
    // The world reaches 10 pixels past the game on each side: a 640 by 480 game gets x from -10 to
    // 650 and y from -10 to 490.
    worldBounds->x = -10;
    worldBounds->y = -10;
    worldBounds->width = width + 20.0;
    worldBounds->height = height + 20.0;
}

void KtG::initRenderMethod() {
    // Blitting remains the choice when there is no stage or its context is of another type than
    // those below.
    renderMethod = RenderMethod::BLITTING;
    if (platform::Stage* stage = KtG::get_stage()) {
        const std::string& type = stage->window().context().type;
        if (type == "opengl" || type == "opengles" || type == "webgl") renderMethod = RenderMethod::DRAW_TILES;
    }
    renderBlit = renderMethod == RenderMethod::BLITTING;
    renderTile = renderMethod == RenderMethod::DRAW_TILES;
    KtObject::defaultPixelPerfectPosition = renderBlit;
}

void KtG::initSave() {
    if (save->status.index() == KtSaveStatus::BOUND) return;
    std::string file = platform::SharedObject::meta("file").value_or("");
    save->bind(KtSave::validate(file));
    // Merging is limited to an empty save, so data already stored is left alone.
    if (save->isEmpty()) save->mergeDataFrom("kite", std::nullopt, false, false);
}

int32_t KtG::set_updateFramerate(int32_t value) {
    // Only 0 is refused: a step of 1000/0 ms would stop the loop.
    if (value == 0) {
        logWarning("KtG.updateFramerate: the framerate must not be 0; it stays " + std::to_string(updateFramerate_) + ".");
        return value;
    }
    // This only warns; the value is still applied. To raise both rates without a warning set the
    // update rate first, and to lower both set the draw rate first.
    if (value < drawFramerate_)
        logWarning("KtG.framerate: the game's framerate shouldn't be smaller than the draw framerate,"
             " since it can stop your game from updating.");
    updateFramerate_ = value;
    if (!game) return value;
    // A rate of 50 gives a step of 20 ms, or 0.02 seconds.
    game->_stepMS = std::abs(1000.0 / value);
    game->_stepSeconds = game->_stepMS / 1000;
    // The limit is only ever raised here, so that it holds at least one whole step.
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    return value;
}

int32_t KtG::set_drawFramerate(int32_t value) {
    if (value == 0) {
        logWarning("KtG.drawFramerate: the framerate must not be 0; it stays " + std::to_string(drawFramerate_) + ".");
        return value;
    }
    if (value > updateFramerate_)
        logWarning("KtG.drawFramerate: the update framerate shouldn't be smaller than the draw framerate,"
             " since it can stop your game from updating.");
    // The magnitude, in 64 bits: the smallest int32_t has no positive twin.
    drawFramerate_ = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(value)), INT32_MAX));
    if (!game) return value;
    if (platform::Stage* stage = game->stage()) stage->setFrameRate(drawFramerate_);
    // Two draw frames less one millisecond: about 32.3 ms at 60. With an update rate of 20 the
    // step is 50 ms, so the next line raises the limit to 50.
    game->_maxAccumulation = 2000.0 / drawFramerate_ - 1;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    return value;
}

void KtG::switchState(const std::shared_ptr<KtState>& nextState) {
    // Refused before the outro, so the screen is not hidden for a switch to nothing.
    if (!nextState) {
        log->advanced("KtG.switchState: no next state was given, so the current state stays.", LogStyle::ERROR, true);
        return;
    }
    std::shared_ptr<KtState> stateOnCall = game ? game->_state : nullptr;
    // The current state can refuse the switch, and then no outro starts.
    if (!stateOnCall || !stateOnCall->switchTo(nextState)) return;
    // Held weakly so that the callback does not keep the outgoing state alive.
    std::weak_ptr<KtState> onCall = stateOnCall;
    stateOnCall->startOutro([onCall, nextState] {
        if (game && game->_state == onCall.lock()) {
            // The switch is only requested here; _state itself is not changed by this function.
            game->_requestedState = nextState;
        } else {
            logWarning("`onOutroComplete` was called after the state was switched. This will be ignored");
        }
    });
}

// The game's own stage comes first, then the library's. The result can be null, and callers here
// check for it.
platform::Stage* KtG::get_stage() {
    if (game && game->stage()) return game->stage();
    return platform::Lib::stage();
}

bool KtG::get_fullscreen() {
    platform::Stage* stage = KtG::get_stage();
    if (!stage) return false;
    auto state = stage->displayState();
    return state == platform::StageDisplayState::FULL_SCREEN ||
           state == platform::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// Returns the requested value even without a stage; get_fullscreen reports the actual mode.
bool KtG::set_fullscreen(bool value) {
    if (platform::Stage* stage = KtG::get_stage())
        stage->setDisplayState(value ? platform::StageDisplayState::FULL_SCREEN : platform::StageDisplayState::NORMAL);
    return value;
}

bool KtG::overlap(const std::shared_ptr<KtBasic>& objectOrGroup1, const std::shared_ptr<KtBasic>& objectOrGroup2,
                  const std::function<void(KtObject&, KtObject&)>& notifyCallback,
                  const std::function<bool(KtObject&, KtObject&)>& processCallback) {
    // The frame loop's current state stands in for a missing first argument
    // once the frame loop exists; until then there is nothing to test.
    std::shared_ptr<KtBasic> first = objectOrGroup1;
    if (!first && game) first = game->_state;
    if (!first || !worldBounds) return false;
    // Passing the same object twice is handed on as null, just like leaving out the second
    // argument.
    KtBasic* second = objectOrGroup2 == first ? nullptr : objectOrGroup2.get();
    return KtQuadTree::overlap(*worldBounds, worldDivisions, first.get(), second, notifyCallback,
                               processCallback);
}

} // namespace kite
