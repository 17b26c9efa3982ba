#include "kite/KtGame.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace kite {

std::shared_ptr<KtGame> KtGame::create(int32_t gameWidth, int32_t gameHeight, int32_t updateFramerate,
                                       int32_t drawFramerate, bool skipSplash, bool startFullscreen) {
    auto game = std::make_shared<KtGame>();
    game->init(gameWidth, gameHeight, updateFramerate, drawFramerate, skipSplash, startFullscreen);
    return game;
}

void KtGame::init(int32_t gameWidth, int32_t gameHeight, int32_t updateFramerate, int32_t drawFramerate,
                  bool skipSplash, bool startFullscreen) {
    getTimer = [] { return platform::Lib::getTimer64(); };
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<platform::Sprite>();
    if (gameWidth == 0 || gameHeight == 0) {
        auto root = platform::Lib::current();
        auto stage = root ? root->stage() : nullptr;
        if (gameWidth == 0 && stage) gameWidth = stage->stageWidth();
        if (gameHeight == 0 && stage) gameHeight = stage->stageHeight();
    }
    KtG::init(std::static_pointer_cast<KtGame>(shared_from_this()), gameWidth, gameHeight);
    KtG::set_updateFramerate(updateFramerate);
    KtG::set_drawFramerate(drawFramerate);
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
}

void KtGame::startClock() {
    _startTime = getTimer();
    _total = getTimer() - _startTime;
}

void KtGame::onEnterFrame() {
    ticks = getTimer() - _startTime;
    _elapsedMS = static_cast<double>(ticks - _total);
    _total = ticks;

    if (_lostFocus && KtG::autoPause) return;
    if (KtG::vcr && KtG::vcr->paused) {
        if (KtG::vcr->stepRequested) {
            KtG::vcr->stepRequested = false;
        } else if (!switchPending()) {
            return;
        }
    }
    if (KtG::fixedTimestep) {
        _accumulator += _elapsedMS;
        _accumulator = std::min(_maxAccumulation, _accumulator);
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    draw();
}

void KtGame::step() {}

void KtGame::draw() {}

void KtGame::updateElapsed() {
    if (KtG::fixedTimestep) {
        KtG::elapsed = KtG::timeScale * _stepSeconds;
    } else {
        KtG::elapsed = (_elapsedMS / 1000) * KtG::timeScale;
        if (KtG::elapsed > KtG::maxElapsed * KtG::timeScale) KtG::elapsed = KtG::maxElapsed * KtG::timeScale;
    }
}

void KtGame::onFocusLost() {
    _lostFocus = true;
    KtG::signals->focusLost->dispatch();
    if (KtG::autoPause) {
        if (auto s = stage()) s->setFrameRate(focusLostFramerate);
    }
}

void KtGame::onFocus() {
    _lostFocus = false;
    KtG::signals->focusGained->dispatch();
    if (KtG::autoPause) {
        if (auto s = stage()) s->setFrameRate(KtG::get_drawFramerate());
    }
}

} // namespace kite
