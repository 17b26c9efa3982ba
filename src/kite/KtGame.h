#pragma once

#include "platform/display/BitmapFilter.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kite {

class KtSoundTray;
class KtState;

// The engine's root display object and its frame loop. Every "enterFrame" of
// the stage is one tick: the time since the previous tick feeds an
// accumulator that runs fixed steps of 1000/updateFramerate ms (capped, so a
// stall never causes a burst of steps), or one measured step with variable
// timestep; then one draw.
//
//   auto game = kite::KtGame::create(1920, 1080);
//   stage->addChild(game);
//
// Ticks are 64-bit milliseconds, so the loop keeps stepping after 25 days.
class KtGame : public platform::Sprite {
public:
    ~KtGame() override;
    int32_t focusLostFramerate = 10;
    int64_t ticks = 0;
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    int64_t _total = 0;
    int64_t _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    // Set on this object after every update while filtersEnabled holds;
    // nothing in the engine fills it, and the platform applies none.
    std::optional<std::vector<platform::BitmapFilterPtr>> _filters;
    std::shared_ptr<platform::Sprite> _inputContainer;
    // When false the engine's splash screen (KtSplash) runs before the
    // initial state; set once the splash has been chosen.
    bool _skipSplash = false;
    bool _startFullscreen = false;
    bool _resetGame = false;
    // Makes the first state; a plain KtState when none is given. A factory
    // that gives null stops the start with a KtError.
    std::function<std::shared_ptr<KtState>()> _initialState;
    std::shared_ptr<KtState> _state;
    std::shared_ptr<KtState> _requestedState;
    // The volume overlay, made from _customSoundTray when the game reaches
    // the stage; null when the factory gives none.
    std::shared_ptr<KtSoundTray> soundTray;
    std::function<std::shared_ptr<KtSoundTray>()> _customSoundTray;

    // The loop's clock in milliseconds; replaceable (tests script it).
    std::function<int64_t()> getTimer;

    // Builds the game and binds KtG to it. A width or height of 0 takes the
    // stage's size.
    static std::shared_ptr<KtGame> create(int32_t gameWidth = 0, int32_t gameHeight = 0,
                                          int32_t updateFramerate = 60, int32_t drawFramerate = 60,
                                          bool skipSplash = false, bool startFullscreen = false,
                                          std::function<std::shared_ptr<KtState>()> initialState = nullptr);

    // What the stage's "addedToStage" does: starts the clock, the stage
    // listeners and the first state. Does nothing until the game is on a stage.
    void onAddedToStage();
    void switchState();
    void gameStart();
    void resizeGame(int32_t width, int32_t height);
    void onResize();

    // One tick of the frame loop ("enterFrame").
    void onEnterFrame();
    // One update step.
    virtual void step();
    virtual void update();
    virtual void draw();
    void updateElapsed();
    // Updates every input manager, in list order.
    void updateInput();
    void handleReplayRequests() {}

    void onFocus();
    void onFocusLost();

protected:
    void init(int32_t gameWidth, int32_t gameHeight, int32_t updateFramerate, int32_t drawFramerate,
              bool skipSplash, bool startFullscreen,
              std::function<std::shared_ptr<KtState>()> initialState = nullptr);
    // Starts the clock when the game reaches the stage.
    void startClock();
    bool switchPending() const { return _state != _requestedState; }
    void chooseFirstState();

private:
    bool created_ = false;
    // The asset registry outlives every game; the listener must not.
    platform::ListenerId assetsListener_ = 0;
    // The stage may outlive the game too: its listeners go with the game.
    std::weak_ptr<platform::Stage> stage_;
    std::vector<std::pair<const char*, platform::ListenerId>> stageListeners_;
    void listenToStage(const char* type, void (KtGame::*handler)());
};

} // namespace kite
