/*
 * Runs the splash inside a KtGame on a stage without a window, where time moves only when a test
 * says so. SetUp resets the engine's statics, hooks the log and the start signals, and puts an
 * empty root on the stage; start() then adds the game, and each tick() moves the clock and sends
 * one frame event. Because so much lives in statics, a test that needs a second game calls
 * TearDown and SetUp itself.
 */
#include "kite/system/KtSplash.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "SplashTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kite::KtG;
using kite::KtGame;
using kite::KtSplash;

namespace {

// Lets the state below, which the game's factory makes without knowing the fixture, write into the
// running test's log. While it is null, create() records nothing.
std::vector<std::string>* splashJournal = nullptr;

// The game's real first state.
class SplashFirstState : public kite::KtState {
public:
    void create() override {
        if (splashJournal) splashJournal->push_back("first.create");
    }
};

// A game on a stage without a window, driven by scripted ticks.
class KtSplashTest : public ::testing::Test {
protected:
    std::unique_ptr<splash_test::SplashTestWorld> world;
    std::shared_ptr<platform::Stage> stage;
    platform::MovieClipPtr root;
    std::shared_ptr<KtGame> game;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, const kite::LogStyle*>> reports;
    int64_t now = 0;

    void SetUp() override {
        log.clear();
        reports.clear();
        // The world comes first: its constructor resets the statics, which could undo a sink or
        // signal listener set before it.
        world = std::make_unique<splash_test::SplashTestWorld>();
        KtG::log->setSink([this](const std::string& text, const kite::LogStyle& style) {
            reports.emplace_back(text, &style);
        });
        splashJournal = &log;
        KtG::signals->preGameStart->add([this] { log.push_back("preGameStart"); });
        KtG::signals->postGameStart->add([this] { log.push_back("postGameStart"); });
        stage = platform::Stage::create(1280, 720);
        root = std::make_shared<platform::MovieClip>();
        stage->addChild(root);
        platform::Lib::setCurrent(root);
    }
    // Also runs in the middle of tests, so it copes with a game that is already off the root or
    // was never started. The world goes last, since its destructor resets the statics and shuts
    // the audio engine down.
    void TearDown() override {
        if (game && game->parent()) root->removeChild(game);
        game = nullptr;
        platform::Lib::setCurrent(nullptr);
        splashJournal = nullptr;
        world.reset();
    }

    void start(bool skipSplash = false) {
        game = KtGame::create(1920, 1080, 60, 60, skipSplash, false, [] { return kite::make<SplashFirstState>(); });
        game->getTimer = [this] { return now; };
        root->addChild(game);
    }
    std::shared_ptr<KtSplash> splash() const { return std::dynamic_pointer_cast<KtSplash>(game->_state); }
    void tick(int64_t ms) {
        now += ms;
        platform::Event e(platform::Event::ENTER_FRAME);
        stage->dispatchEvent(e);
    }
    // Ticks until a switch away from the splash has been asked for; the
    // number of ticks it took, or -1.
    int runToHandOver(int64_t ms, int limit) {
        for (int i = 1; i <= limit; ++i) {
            tick(ms);
            // The request shows before the switch itself, so callers still find the splash in
            // _state here and tick once more to reach the next state.
            if (game->_requestedState != game->_state) return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(KtSplashTest, SplashComesFirstUnlessTheGameSkipsIt) {
    start(true);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
    EXPECT_EQ(log, (std::vector<std::string>{"preGameStart", "first.create", "postGameStart"}));
    root->removeChild(game);
    TearDown();
    SetUp();

    start(false);
    ASSERT_TRUE(splash());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(KtSplash::nextState);
    // start(false) passed false, yet the flag is set once the splash is up; a later reset then
    // goes straight to the first state.
    EXPECT_TRUE(game->_skipSplash);
    ASSERT_GT(runToHandOver(100, 100), 0);
    tick(100);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
    // The game-start signals come with the first real state.
    EXPECT_EQ(log, (std::vector<std::string>{"preGameStart", "first.create", "postGameStart"}));
}

TEST_F(KtSplashTest, PiecesAppearAtTheirTimesAndTheNameTakesTheirColours) {
    start();
    auto s = splash();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->_sprite && s->_text);
    EXPECT_EQ(s->_sprite->parent(), stage.get());
    EXPECT_EQ(s->_text->parent(), stage.get());
    EXPECT_EQ(stage->getChildIndex(s->_text.get()), stage->getChildIndex(s->_sprite.get()) + 1);
    EXPECT_EQ(s->_text->text(), KtSplash::ENGINE_NAME);
    EXPECT_EQ(s->_text->textColor(), 0xFFFFFFu);

    // 10 ms ticks: each piece shows in the first tick whose time reaches its own.
    struct Step { int tick; uint32_t color; };
    const std::vector<Step> steps{{5, 0x00B922}, {19, 0xFFC132}, {34, 0xF5274E}, {50, 0x3641FF}, {64, 0x04CDFB}};
    int t = 0;
    for (size_t part = 0; part < steps.size(); ++part) {
        // Stops one tick short. For the second piece t runs from 5 to 18, where _curPart must
        // still be 1; tick 19 then makes it 2.
        while (t < steps[part].tick - 1) {
            tick(10);
            ++t;
        }
        EXPECT_EQ(s->_curPart, static_cast<int32_t>(part)) << "before tick " << steps[part].tick;
        tick(10);
        ++t;
        EXPECT_EQ(s->_curPart, static_cast<int32_t>(part + 1)) << "at tick " << steps[part].tick;
        EXPECT_EQ(s->_text->textColor(), steps[part].color) << part;
    }
    // The fade starts in the step of the last piece.
    EXPECT_NEAR(s->_sprite->alpha(), 1.0, 0.01);

    // Half-way through the 3 s fade, quadOut has covered three quarters.
    for (int i = 0; i < 150; ++i) tick(10);
    // quadOut is t * (2 - t): at t = 0.5 it gives 0.75, which leaves an alpha of 0.25. One tick is
    // only 1/300 of the fade.
    EXPECT_NEAR(s->_sprite->alpha(), 0.25, 0.02);
    EXPECT_NEAR(s->_text->alpha(), 0.25, 0.02);
    EXPECT_EQ(s->_text->textColor(), 0x04CDFBu);

    int handOver = runToHandOver(10, 200);
    // The fade lasts 300 ticks and 150 are gone. Logo and name must already be off the stage when
    // the switch is asked for, not only after it.
    EXPECT_NEAR(handOver, 150, 2);
    EXPECT_EQ(s->_sprite->parent(), nullptr);
    EXPECT_EQ(s->_text->parent(), nullptr);
    tick(10);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
}

TEST_F(KtSplashTest, SettingsAreTakenOverAndGivenBack) {
    struct Case { uint32_t bg; bool fixed; bool autoPause; };
    for (Case c : {Case{0xFF203040, true, true}, Case{0x80FFFFFF, false, false}, Case{0xFF000000, true, false}}) {
        SCOPED_TRACE(c.bg);
        // What the game had set before the splash ran.
        KtG::signals->preStateCreate->add([c](std::shared_ptr<kite::KtState> next) {
            if (!std::dynamic_pointer_cast<KtSplash>(next)) return;
            KtG::cameras->set_bgColor(c.bg);
            KtG::fixedTimestep = c.fixed;
            KtG::autoPause = c.autoPause;
        });
        start();
        ASSERT_TRUE(splash());
        EXPECT_EQ(KtG::cameras->get_bgColor(), 0xFF000000u);
        EXPECT_FALSE(KtG::fixedTimestep);
        EXPECT_FALSE(KtG::autoPause);
        ASSERT_GT(runToHandOver(100, 100), 0);
        // Read before the switch has happened: the settings are back by the time the next state is
        // requested. The whole ARGB value counts, as the half-transparent 0x80FFFFFF shows.
        EXPECT_EQ(KtG::cameras->get_bgColor(), c.bg);
        EXPECT_EQ(KtG::fixedTimestep, c.fixed);
        EXPECT_EQ(KtG::autoPause, c.autoPause);
        TearDown();
        SetUp();
    }
}

TEST_F(KtSplashTest, WithoutANextStateItLogsAnErrorAndStays) {
    start();
    auto s = splash();
    ASSERT_TRUE(s);
    KtSplash::nextState = nullptr;
    // 6 s, well past the ending at about 3.7 s. The single report expected below shows that the
    // ending runs once and is not tried again each frame.
    for (int i = 0; i < 60; ++i) tick(100);
    EXPECT_EQ(game->_state, s);
    EXPECT_EQ(game->_requestedState, s);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].first.find("no next state"), std::string::npos);
    EXPECT_EQ(reports[0].second, kite::LogStyle::ERROR.get());
    // The rest of the ending still happened.
    EXPECT_EQ(s->_sprite->parent(), nullptr);
    EXPECT_TRUE(KtG::fixedTimestep);
    EXPECT_FALSE(game->_gameJustStarted);
}

TEST_F(KtSplashTest, PlaysItsSoundUnlessMuted) {
    auto sound = kite::KtAssets::getSound(KtSplash::SOUND_ID);
    ASSERT_TRUE(sound);
    EXPECT_GT(sound->length(), 1000);
    // The last piece needs 7 ticks of 100 ms to reach its 640 ms and the 3 s fade 30 more, hence
    // the 37 below.
    for (bool muted : {false, true}) {
        // Set before start(), because the sound begins as the splash is created; the voice count
        // is compared without a tick in between.
        KtSplash::muted = muted;
        int before = platform::AudioEngine::mixer().voiceCount();
        start();
        ASSERT_TRUE(splash());
        EXPECT_EQ(platform::AudioEngine::mixer().voiceCount() - before, muted ? 0 : 1) << muted;
        // Muted or not, the splash looks and times the same.
        EXPECT_NEAR(runToHandOver(100, 100), 37, 1) << muted;
        TearDown();
        SetUp();
    }
}

TEST_F(KtSplashTest, AMissingSoundLeavesTheSplashSilentButWhole) {
    // Takes away the library the world has just registered, so the sound cannot be found; the
    // timeline and the hand-over must not depend on it.
    platform::Assets::unloadLibrary("default");
    int before = platform::AudioEngine::mixer().voiceCount();
    start();
    ASSERT_TRUE(splash());
    EXPECT_EQ(platform::AudioEngine::mixer().voiceCount(), before);
    EXPECT_GT(runToHandOver(100, 100), 0);
    tick(100);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
}

TEST_F(KtSplashTest, MutedIsReadAndWrittenByName) {
    start();
    auto s = splash();
    ASSERT_TRUE(s);
    auto muted = s->findProperty("muted");
    ASSERT_TRUE(muted.writable());
    muted.set(1);
    EXPECT_TRUE(KtSplash::muted);
    EXPECT_EQ(muted.get(), 1);
    EXPECT_EQ(s->findProperty("nextState").kind(), kite::KtPropertyKind::Other);
}

TEST_F(KtSplashTest, AResizeCentresAndRescalesLogoAndName) {
    start();
    auto s = splash();
    ASSERT_TRUE(s);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{640, 480}, std::pair{3840, 1080}}) {
        stage->setStageSize(w, h);
        platform::Event resize(platform::Event::RESIZE);
        stage->dispatchEvent(resize);
        // Read after the event, when the game has its new scale. Positions are in stage pixels: at
        // a height of 180 and scale 1 the logo sits at 90 - 20 = 70 and the name at 70 + 80 = 150.
        const double sx = game->scaleX(), sy = game->scaleY();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_DOUBLE_EQ(s->_sprite->x(), w * 0.5);
        EXPECT_DOUBLE_EQ(s->_sprite->y(), h * 0.5 - 20 * sy);
        EXPECT_DOUBLE_EQ(s->_text->y(), s->_sprite->y() + 80 * sy);
        EXPECT_DOUBLE_EQ(s->_text->x(), 0);
        // The width is the one before scaling: w / sx times sx spans the whole stage, which is why
        // x stays 0.
        EXPECT_NEAR(s->_text->width(), w / sx, 1e-9);
        EXPECT_DOUBLE_EQ(s->_sprite->scaleX(), sx);
        EXPECT_DOUBLE_EQ(s->_text->scaleY(), sy);
    }
}

// A game reset while the logo still shows must not leave it over the next state.
TEST_F(KtSplashTest, LeavingBeforeTheFadeEndsTakesLogoAndNameOffTheStage) {
    start();
    auto s = splash();
    ASSERT_TRUE(s);
    // Held here because leaving clears the splash's own pointer to the sprite, and the parents are
    // checked after that.
    auto sprite = s->_sprite;
    auto text = s->_text;
    tick(100);
    game->_resetGame = true;
    tick(100);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(s->_sprite, nullptr);
    // 5 s more, beyond the point where the fade would have ended, to show that no leftover timer
    // or tween asks for another switch.
    for (int i = 0; i < 50; ++i) tick(100);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashFirstState>(game->_state));
}

TEST_F(KtSplashTest, TheDefaultFontNameLeadsToAShippedFont) {
    ASSERT_TRUE(platform::Assets::exists(kite::KtAssets::FONT_DEFAULT, platform::AssetType::FONT));
    platform::FontChoice choice = platform::chooseFont(kite::KtAssets::FONT_DEFAULT, false, false);
    ASSERT_NE(choice.font, nullptr);
    EXPECT_EQ(choice.font->fontName(), "Atari");
    platform::Font::clearRegistered();
}
