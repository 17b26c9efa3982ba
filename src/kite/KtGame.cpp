/*
 * Drives the whole game from stage events: a clock turns each frame into update steps, and each
 * update moves the active state and the front ends held by KtG. Construction only stores settings;
 * the rest of the start waits until the game is on a stage, where the first state is chosen and
 * the frame listener is added last. A state change is a request: _requestedState differs from
 * _state until a step carries the switch out. Resets go through the same choose, reset and switch
 * sequence as the start. The destructor takes back the listeners placed on objects that may live
 * longer.
 */
#include "kite/KtGame.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/input/KtSwipe.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/ui/KtSoundTray.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace kite {

std::shared_ptr<KtGame> KtGame::create(int32_t gameWidth, int32_t gameHeight, int32_t updateFramerate,
                                       int32_t drawFramerate, bool skipSplash, bool startFullscreen,
                                       std::function<std::shared_ptr<KtState>()> initialState) {
    // init is protected, so make<KtGame> could not call it. It must run after make_shared, because
    // it calls shared_from_this, which needs an owning shared_ptr to exist already.
    auto game = std::make_shared<KtGame>();
    game->init(gameWidth, gameHeight, updateFramerate, drawFramerate, skipSplash, startFullscreen,
               std::move(initialState));
    return game;
}

void KtGame::init(int32_t gameWidth, int32_t gameHeight, int32_t updateFramerate, int32_t drawFramerate,
                  bool skipSplash, bool startFullscreen,
                  std::function<std::shared_ptr<KtState>()> initialState) {
    getTimer = [] { return platform::Lib::getTimer64(); };
    _customSoundTray = [] { return make<KtSoundTray>(); };
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<platform::Sprite>();
    // Each dimension falls back on its own: a width of 0 with a height of 720 takes the stage's
    // width and keeps 720. Without a stage the zero stays.
    if (gameWidth == 0 || gameHeight == 0) {
        platform::Stage* stage = platform::Lib::stage();
        if (gameWidth == 0 && stage) gameWidth = stage->stageWidth();
        if (gameHeight == 0 && stage) gameHeight = stage->stageHeight();
    }
    KtG::init(std::static_pointer_cast<KtGame>(shared_from_this()), gameWidth, gameHeight);
    KtG::set_updateFramerate(updateFramerate);
    KtG::set_drawFramerate(drawFramerate);
    // A full step is waiting from the start, so the first tick need not first gather a step's
    // worth of time. This has to follow set_updateFramerate, since _stepMS depends on the rate.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? std::move(initialState) : [] { return make<KtState>(); };
    addEventListener(platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); });
}

void KtGame::onAddedToStage() {
    platform::Stage* s = stage();
    // Adding the game to a stage again after the first time changes nothing: the clock, listeners
    // and state carry on as they were.
    if (!s || created_) return;
    created_ = true;
    startClock();
    KtG::set_fullscreen(_startFullscreen);
    s->setScaleMode(platform::StageScaleMode::NO_SCALE);
    s->setAlign(platform::StageAlign::TOP_LEFT);
    s->setFrameRate(KtG::get_drawFramerate());
    addChild(_inputContainer);
    soundTray = _customSoundTray ? _customSoundTray() : nullptr;
    if (soundTray) addChild(soundTray);
    // Held weakly, so the game does not keep the stage alive. It must be set before the first
    // listenToStage call, which registers nothing when the stage cannot be locked.
    stage_ = std::static_pointer_cast<platform::Stage>(s->weak_from_this().lock());
    listenToStage(platform::Event::DEACTIVATE, &KtGame::onFocusLost);
    listenToStage(platform::Event::ACTIVATE, &KtGame::onFocus);
    KtG::signals->preGameReset->dispatch();
    chooseFirstState();
    KtG::reset();
    KtG::signals->postGameReset->dispatch();
    // The first switch is made directly, because update() returns at once while there is no state
    // and would never reach its own switch.
    switchState();
    if (KtG::get_updateFramerate() < KtG::get_drawFramerate())
        KtG::log->advanced("KtG.updateFramerate: The update framerate shouldn't be smaller"
                           " than the draw framerate, since it can slow down your game.",
                           LogStyle::WARNING, true);
    // Ticks are listened for only once the first state has been created, so no frame runs during
    // the start.
    listenToStage(platform::Event::ENTER_FRAME, &KtGame::onEnterFrame);
    listenToStage(platform::Event::RESIZE, &KtGame::onResize);
    resizeGame(s->stageWidth(), s->stageHeight());
    assetsListener_ = platform::Assets::addEventListener(platform::Event::CHANGE, [](platform::Event&) {
        if (KtG::bitmap) KtG::bitmap->onAssetsReload();
    });
}

// The stage and the asset registry may outlive the game; neither may call it
// once it is gone.
KtGame::~KtGame() {
    // An id of 0 means the game never got as far as listening to the asset registry.
    if (assetsListener_ != 0) platform::Assets::removeEventListener(platform::Event::CHANGE, assetsListener_);
    if (auto s = stage_.lock())
        for (const auto& [type, id] : stageListeners_) s->removeEventListener(type, id);
}

// The callback holds a plain pointer to this game, so each id is recorded for the destructor to
// remove. The type is kept as a pointer, not as text, so it must point to a string that outlives
// the game.
void KtGame::listenToStage(const char* type, void (KtGame::*handler)()) {
    if (auto s = stage_.lock())
        stageListeners_.emplace_back(type, s->addEventListener(type, [this, handler](platform::Event&) { (this->*handler)(); }));
}

namespace {

// False while the application's window is minimised or hidden.
bool windowShown() {
    // No application or no window counts as shown, so drawing goes on where there is nothing to
    // ask.
    platform::Application* app = platform::Application::current();
    platform::Window* window = app ? app->window() : nullptr;
    return !window || window->shown();
}

} // namespace

// The splash runs once, before the initial state, unless the game skips it;
// it sets _gameJustStarted itself when it hands over.
void KtGame::chooseFirstState() {
    if (_skipSplash || KtSplash::nextState) {
        std::shared_ptr<KtState> first = _initialState();
        if (!first) {
            const std::string text = "KtGame: the initial state's factory gave no state";
            // A game reset keeps the state it has; a game without one cannot start.
            if (_state) {
                logError(text + ", so the current state stays.");
                // Making the request equal to the current state leaves no switch pending, so the
                // reset goes on without destroying that state.
                _requestedState = _state;
                return;
            }
            logError(text + ", so the game cannot start.");
            throw KtError(text + ", so the game cannot start.");
        }
        _requestedState = std::move(first);
        if (!KtSplash::nextState) _gameJustStarted = true;
    } else {
        // The splash receives the factory, not a state, so the initial state is not built until
        // the splash hands over. A non-empty nextState also marks that the splash has had its
        // turn.
        KtSplash::nextState = _initialState;
        _requestedState = make<KtSplash>();
        _skipSplash = true;
    }
}

// The order matters. Cameras, inputs and sound let go of the old state's things first, and
// preStateSwitch listeners still find the old state alive. The graphic cache is cleared between
// the old destroy and the new create, so it cannot drop what the new state loads. _state is
// assigned before create, so code running inside create already sees the new state as current.
void KtGame::switchState() {
    // A null request (written directly) would crash in create: keep the state.
    if (!_requestedState) {
        logError("KtGame.switchState: no state was requested, so the current state stays.");
        _requestedState = _state;
        return;
    }
    KtG::cameras->reset();
    KtG::inputs->onStateSwitch();
    KtG::sound->destroy();
    KtG::signals->preStateSwitch->dispatch();
    if (_state) _state->destroy();
    KtG::bitmap->clearCache();
    _state = _requestedState;
    if (_gameJustStarted) KtG::signals->preGameStart->dispatch();
    KtG::signals->preStateCreate->dispatch(_state);
    _state->create();
    if (_gameJustStarted) gameStart();
    KtG::signals->postStateSwitch->dispatch();
}

// The flag is cleared after the dispatch, so postGameStart listeners still read it as true.
void KtGame::gameStart() {
    KtG::signals->postGameStart->dispatch();
    _gameJustStarted = false;
}

// The scale mode measures first, so the state, the cameras and the gameResized listeners run after
// the new measurement.
void KtGame::resizeGame(int32_t width, int32_t height) {
    KtG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    KtG::cameras->resize();
    KtG::signals->gameResized->dispatch(width, height);
    if (soundTray) soundTray->screenCenter();
}

void KtGame::onResize() {
    platform::Stage* s = stage();
    if (!s) return;
    if (KtG::renderTile) KtG::bitmap->onContext();
    resizeGame(s->stageWidth(), s->stageHeight());
}

void KtGame::startClock() {
    _startTime = getTimer();
    _total = getTimer() - _startTime;
}

void KtGame::onEnterFrame() {
    // The clock is read before the pause checks below. Time spent paused is thus used up tick by
    // tick and does not come back as a burst of steps on resuming.
    ticks = getTimer() - _startTime;
    // A clock that goes backwards (a replaced getTimer) gives no time, never
    // negative time.
    _elapsedMS = static_cast<double>(std::max<int64_t>(0, ticks - _total));
    _total = ticks;
    // Real frame time, also while the game is paused below.
    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);

    if (_lostFocus && KtG::autoPause) return;
    if (KtG::vcr && KtG::vcr->paused) {
        // A requested step lets exactly one frame through. A pending state switch also passes, so
        // a paused game can still change state.
        if (KtG::vcr->stepRequested) {
            KtG::vcr->stepRequested = false;
        } else if (!switchPending()) {
            return;
        }
    }
    if (KtG::fixedTimestep) {
        _accumulator += _elapsedMS;
        // With steps of 20 ms, 50 ms gathered run two steps and leave 10 ms for the next tick. The
        // cap bounds the number of steps after a long stall; time above it is dropped.
        _accumulator = std::min(_maxAccumulation, _accumulator);
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    // Minimised or hidden, a drawn frame is seen by no one; the steps above
    // go on, so the game does not pause.
    if (windowShown()) draw();
}

void KtGame::step() {
    if (_resetGame) {
        KtG::signals->preGameReset->dispatch();
        chooseFirstState();
        KtG::reset();
        KtG::signals->postGameReset->dispatch();
        // Cleared after the signals, so their listeners can still see that a reset is under way.
        // The chosen state is only a request here; update() below makes the switch.
        _resetGame = false;
    }
    update();
}

// The switch comes first, so a whole step belongs to one state. Input is read before the state
// updates, so the state reacts to it in the same step, and the cameras follow afterwards, when
// objects have moved. Swipes are cleared after postUpdate, so its listeners can still read them.
// An inactive or non-existing state holds back everything, a pending switch included.
void KtGame::update() {
    if (!_state || !_state->get_active() || !_state->get_exists()) return;
    if (switchPending()) switchState();
    updateElapsed();
    KtG::signals->preUpdate->dispatch();
    updateInput();
    KtG::sound->update(KtG::elapsed);
    KtG::plugins->update(KtG::elapsed);
    _state->tryUpdate(KtG::elapsed);
    KtG::cameras->update(KtG::elapsed);
    KtG::signals->postUpdate->dispatch();
    KtG::swipes.clear();
    setFilters(filtersEnabled ? _filters : std::nullopt);
}

void KtGame::draw() {
    if (!_state || !_state->get_visible() || !_state->get_exists()) return;
    KtG::signals->preDraw->dispatch();
    // Plug-ins and the state draw between lock and render, with plug-ins first so that their
    // output comes before the state's.
    KtG::cameras->lock();
    KtG::plugins->draw();
    _state->draw();
    KtG::cameras->render();
    KtG::cameras->unlock();
    KtG::signals->postDraw->dispatch();
}

void KtGame::updateInput() {
    KtG::inputs->update();
    // The event loop holds a release back until a step has seen its press.
    if (auto* app = platform::Application::current()) app->inputConsumed();
}

void KtGame::updateElapsed() {
    if (KtG::fixedTimestep) {
        KtG::elapsed = KtG::timeScale * _stepSeconds;
    } else {
        KtG::elapsed = (_elapsedMS / 1000) * KtG::timeScale;
        // The cap is scaled too, so it limits real time: with maxElapsed 0.1 and timeScale 0.5, a
        // 250 ms frame gives 0.125, cut to 0.05.
        if (KtG::elapsed > KtG::maxElapsed * KtG::timeScale) KtG::elapsed = KtG::maxElapsed * KtG::timeScale;
    }
}

// The signal and the state hear of the loss even without autoPause. With it, ticks go on at the
// lower focusLostFramerate, which keeps the clock current while onEnterFrame skips the steps.
void KtGame::onFocusLost() {
    _lostFocus = true;
    KtG::signals->focusLost->dispatch();
    if (_state) _state->onFocusLost();
    if (KtG::autoPause) {
        if (auto s = stage()) s->setFrameRate(focusLostFramerate);
        KtG::sound->onFocusLost();
        KtG::inputs->onFocusLost();
    }
}

void KtGame::onFocus() {
    _lostFocus = false;
    KtG::signals->focusGained->dispatch();
    if (_state) _state->onFocus();
    if (KtG::autoPause) {
        if (auto s = stage()) s->setFrameRate(KtG::get_drawFramerate());
        KtG::sound->onFocus();
        KtG::inputs->onFocus();
    }
}

} // namespace kite
