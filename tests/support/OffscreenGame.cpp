/*
 * Runs a game without a player: the constructor resets the statics, builds a stage and puts the
 * game on it, with now_ as the game's clock. Time moves only through tick, which adds to now_ and
 * dispatches one ENTER_FRAME; step works out the tick that yields one engine step. frame draws the
 * stage with the renderer that matches the context type and reads the pixels back.
 */
#include "support/OffscreenGame.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "support/GLTestContext.h"
#include "support/Statics.h"

#include <cmath>
#include <fstream>

namespace testing_support {

namespace {

// Made on first use and never deleted, so games in one process share it. A failed attempt is kept
// too, and later games report the same error.
GLTestContext* sharedContext() {
    static GLTestContext* context = new GLTestContext(16, 16);
    return context;
}

} // namespace

OffscreenGame::OffscreenGame(int width, int height, const std::string& contextType, StateFactory initialState,
                             const std::function<void()>& beforeStart)
    : gl_(contextType == "opengl") {
    // Returns before anything is touched; game_ stays null, which makes ok() false and the
    // destructor do nothing.
    if (gl_ && !sharedContext()->ok()) {
        why_ = sharedContext()->error();
        return;
    }
    resetStatics();
    // The engine's built-in images, read through the shipped manifest as the game reads them.
    platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifestFile("manifest/default.json"));
    stage_ = platform::Stage::create(width, height);
    stage_->window().setContextType(contextType);
    root_ = std::make_shared<platform::MovieClip>();
    stage_->addChild(root_);
    platform::Lib::setCurrent(root_);
    if (beforeStart) beforeStart();
    game_ = kite::KtGame::create(width, height, 60, 60, true, false, std::move(initialState));
    game_->getTimer = [this] { return now_; };
    root_->addChild(game_);
}

OffscreenGame::~OffscreenGame() {
    if (!game_) return;
    // The state is destroyed while the game is still on the stage and the statics are not yet
    // reset.
    if (game_->_state) game_->_state->destroy();
    root_->removeChild(game_);
    platform::Lib::setCurrent(nullptr);
    resetStatics();
}

void OffscreenGame::tick(int ms) {
    now_ += ms;
    platform::Event enterFrame(platform::Event::ENTER_FRAME);
    stage_->dispatchEvent(enterFrame);
}

void OffscreenGame::step(int frames) {
    // With a step of 16.67 ms and 5 ms accumulated, the tick is floor(11.67) + 1 = 12 ms: 17 ms in
    // all, so one step runs and 0.33 ms is left.
    for (int i = 0; i < frames; ++i) {
        // Counted first: code run inside the step reads its number.
        ++steps_;
        // Just past one step's worth of time: exactly one step runs, and what
        // is left over stays below a step.
        tick(static_cast<int>(std::floor(game_->_stepMS - game_->_accumulator)) + 1);
    }
}

platform::BitmapDataPtr OffscreenGame::frame() {
    if (gl_) {
        sharedContext()->makeCurrent();
        platform::OpenGLRenderer renderer(platform::OpenGLRenderer::Target::OFFSCREEN);
        renderer.render(*stage_);
        return renderer.readPixels();
    }
    platform::SoftwareRenderer renderer;
    renderer.render(*stage_);
    return renderer.readPixels();
}

void saveFrame(const platform::BitmapData& frame, const std::string& file) {
    auto bytes = frame.encode(frame.rect());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testing_support
