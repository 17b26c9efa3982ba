/*
 * Drives a game by hand on a scripted millisecond clock and checks how the main loop turns elapsed
 * time into steps and draws. A test makes a CountingGame, moves the clock with tick, then reads
 * the counters together with the loop's own step length, accumulator and cap. Other tests cover
 * frame rates, focus, replay pausing, game size, save binding and scaling. Settings live in the
 * static KtG and would carry over from one test to the next, so the fixture resets them on both
 * sides of each test.
 */
#include "kite/KtGame.h"

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtSave.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"
#include "platform/util/FileSystem.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using kite::KtG;
using kite::KtGame;

namespace {

// A game whose steps and draws are counted, on a scripted clock.
class CountingGame : public KtGame {
public:
    int steps = 0;
    int draws = 0;
    std::vector<double> elapsedPerStep;
    // Replaces the base step without calling it. updateElapsed has to run before the push, because
    // it refreshes KtG::elapsed; recorded earlier, the entry would hold the previous step's value.
    void step() override {
        ++steps;
        updateElapsed();
        elapsedPerStep.push_back(KtG::elapsed);
    }
    void draw() override { ++draws; }

    // Initialises the game but leaves its clock unstarted, which is enough for tests that only
    // read rates or globals. The 1920x1080 size is what later expectations on bounds and scaling
    // are worked out from.
    static std::shared_ptr<CountingGame> make(int32_t update = 60, int32_t draw = 60) {
        auto game = std::make_shared<CountingGame>();
        game->init(1920, 1080, update, draw, true, false);
        return game;
    }
    void start() { startClock(); }
};

// Holds the scripted time and the captured log lines. The log sink and the timer both capture the
// fixture itself, so neither may be called once the fixture is gone.
class KtGameTest : public ::testing::Test {
protected:
    testing_support::EngineSaveSandbox save{{"Velmora", "Quorlet Brindory"}};
    int64_t now = 0;
    std::vector<std::string> warnings;

    void SetUp() override {
        testing_support::resetStatics();
        KtG::log->setSink([this](const std::string& text, const kite::LogStyle&) { warnings.push_back(text); });
    }
    void TearDown() override {
        testing_support::resetStatics();
    }

    // Installs the scripted timer before starting the clock, so that the start and all later
    // readings come from the same source. A test that needs another start time must set now before
    // calling this.
    std::shared_ptr<CountingGame> startedGame(int32_t update = 60, int32_t draw = 60) {
        auto game = CountingGame::make(update, draw);
        game->getTimer = [this] { return now; };
        game->start();
        return game;
    }
    // Moves the clock first and then runs one frame, so the frame sees exactly ms of new time.
    // Zero and negative values are allowed, for a frame without time and for a clock that jumps
    // back.
    void tick(CountingGame& game, int64_t ms) {
        now += ms;
        game.onEnterFrame();
    }
};

} // namespace

TEST_F(KtGameTest, FrameratesSetTheStepAndTheCap) {
    auto game = CountingGame::make();
    EXPECT_EQ(KtG::get_updateFramerate(), 60);
    EXPECT_EQ(KtG::get_drawFramerate(), 60);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 60);
    EXPECT_DOUBLE_EQ(game->_stepSeconds, 1.0 / 60);
    // The cap is two draw frames less 1 ms: 2000 / 60 - 1 = 32.33 ms. That is just under two steps
    // of 16.67 ms, so equal rates give at most one step a frame.
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 60 - 1);
    EXPECT_DOUBLE_EQ(game->_accumulator, game->_stepMS);
    EXPECT_TRUE(warnings.empty());

    // Either rate set against the other warns, and the rate is taken.
    KtG::set_drawFramerate(120);
    // At 120 draws the formula gives 2000 / 120 - 1 = 15.67 ms, less than one step of 16.67 ms.
    // The cap is therefore held at a full step, since below that the accumulator could never reach
    // a step.
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1000.0 / 60);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "[WARNING] KtG.drawFramerate: the update framerate shouldn't be smaller than the draw "
                            "framerate, since it can stop your game from updating."}));
    KtG::set_updateFramerate(30);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 30);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1000.0 / 30);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "[WARNING] KtG.framerate: the game's framerate shouldn't be smaller than the draw framerate, "
                           "since it can stop your game from updating.");
}

// A step of 1000/0 ms would stop the loop: 0 is refused and the rates stay.
TEST_F(KtGameTest, FramerateOfZeroIsRefused) {
    auto game = CountingGame::make();
    // The setters return the value they were given, even when it is refused, so only the getters
    // tell which rate is in force.
    EXPECT_EQ(KtG::set_updateFramerate(0), 0);
    EXPECT_EQ(KtG::set_drawFramerate(0), 0);
    EXPECT_EQ(KtG::get_updateFramerate(), 60);
    EXPECT_EQ(KtG::get_drawFramerate(), 60);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 60);
    EXPECT_DOUBLE_EQ(game->_stepSeconds, 1.0 / 60);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 60 - 1);
    EXPECT_EQ(warnings, (std::vector<std::string>{"[WARNING] KtG.updateFramerate: the framerate must not be 0; it stays 60.",
                                                  "[WARNING] KtG.drawFramerate: the framerate must not be 0; it stays 60."}));
}

// A negative rate counts by its size: the update rate keeps its sign and steps
// every |1000 / value| ms; the draw rate, and with it the stage's, is |value|.
TEST_F(KtGameTest, NegativeFrameratesCountByTheirSize) {
    struct Case {
        const char* name;
        int32_t update, draw;        // given, update rate first
        int32_t storedUpdate, storedDraw;
        double stepMS, maxAccumulation;
    };
    // With -30 and -120 the step is 33.33 ms and the draw formula gives 15.67 ms, so the cap rises
    // to the step. The size of INT32_MIN is 2147483648, one more than an int32_t holds: the step
    // length still uses it in full, while the stored draw rate stops at INT32_MAX.
    const Case cases[] = {
        {"negative update", -60, 60, -60, 60, 1000.0 / 60, 2000.0 / 60 - 1},
        {"negative draw", 60, -30, 60, 30, 1000.0 / 60, 2000.0 / 30 - 1},
        {"both negative", -30, -120, -30, 120, 1000.0 / 30, 1000.0 / 30},
        {"smallest int", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, 1000.0 / 2147483648.0, 1000.0 / 2147483648.0},
    };
    auto stage = platform::Stage::create(1280, 720);
    auto game = CountingGame::make();
    stage->addChild(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        EXPECT_EQ(KtG::set_updateFramerate(c.update), c.update);
        EXPECT_EQ(KtG::set_drawFramerate(c.draw), c.draw);
        EXPECT_EQ(KtG::get_updateFramerate(), c.storedUpdate);
        EXPECT_EQ(KtG::get_drawFramerate(), c.storedDraw);
        EXPECT_DOUBLE_EQ(game->_stepMS, c.stepMS);
        EXPECT_DOUBLE_EQ(game->_stepSeconds, c.stepMS / 1000);
        EXPECT_DOUBLE_EQ(game->_maxAccumulation, c.maxAccumulation);
        EXPECT_EQ(stage->frameRate(), c.storedDraw);
        // Only the refusal of 0 is ruled out here; warnings about one rate against the other are
        // let through.
        for (const std::string& w : warnings) EXPECT_EQ(w.find("must not be 0"), std::string::npos) << w;
    }
}

TEST_F(KtGameTest, FrameratesSetBeforeAnyGameAreKeptUntilTheGameSetsItsOwn) {
    ASSERT_FALSE(KtG::game);
    EXPECT_EQ(KtG::set_updateFramerate(30), 30);
    EXPECT_EQ(KtG::set_drawFramerate(20), 20);
    EXPECT_EQ(KtG::get_updateFramerate(), 30);
    EXPECT_EQ(KtG::get_drawFramerate(), 20);
    // The rate kept is the 30 set above, so a refusal without a game falls back to the last
    // accepted value and not to a default.
    KtG::set_updateFramerate(0); // still refused, with its warning
    EXPECT_EQ(KtG::get_updateFramerate(), 30);
    auto game = CountingGame::make(50, 25);
    EXPECT_EQ(KtG::get_updateFramerate(), 50);
    EXPECT_EQ(KtG::get_drawFramerate(), 25);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 50);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 25 - 1);
}

// A replaced getTimer may jump back; the loop sees no time pass, then goes on
// from the new reading.
TEST_F(KtGameTest, AClockGoingBackwardsGivesNoTimeNotNegativeTime) {
    auto game = startedGame();
    tick(*game, 0);
    ASSERT_EQ(game->steps, 1);
    const double accumulator = game->_accumulator;
    // The clock now reads -1000. The loop must take that as its new base, otherwise the next 17 ms
    // would still lie before the old reading and give no step.
    tick(*game, -1000);
    EXPECT_EQ(game->_elapsedMS, 0);
    EXPECT_DOUBLE_EQ(game->_accumulator, accumulator);
    tick(*game, 17);
    EXPECT_EQ(game->_elapsedMS, 17);
    EXPECT_EQ(game->steps, 2);

    // A variable timestep runs a step on each frame, even one without time. The backward jump
    // therefore adds an entry of 0, and the 20 ms after it an entry of 0.02, as the third and
    // fourth of four.
    KtG::fixedTimestep = false;
    tick(*game, -5000);
    tick(*game, 20);
    ASSERT_EQ(game->elapsedPerStep.size(), 4u);
    EXPECT_EQ(game->elapsedPerStep[2], 0);
    EXPECT_DOUBLE_EQ(game->elapsedPerStep[3], 0.02);
}

TEST_F(KtGameTest, AccumulatorRunsOneStepPerStepLengthUpToTheCap) {
    auto game = startedGame();
    tick(*game, 0); // the accumulator starts at one step
    EXPECT_EQ(game->steps, 1);
    EXPECT_EQ(game->draws, 1);
    tick(*game, 0); // no time: no step, still a draw
    EXPECT_EQ(game->steps, 1);
    EXPECT_EQ(game->draws, 2);
    // The first frame used up the initial step, so the accumulator is at 0. The 50 ms are cut to
    // 32.33, one step takes 16.67, and 15.67 ms remain for the next frame.
    tick(*game, 50); // capped at 2000/60 - 1: one step
    EXPECT_EQ(game->steps, 2);
    EXPECT_NEAR(game->_accumulator, 2000.0 / 60 - 1 - 1000.0 / 60, 1e-9);
    tick(*game, 1000); // a stall never bursts
    EXPECT_EQ(game->steps, 3);
    for (double e : game->elapsedPerStep) EXPECT_DOUBLE_EQ(e, 1.0 / 60);
}

TEST_F(KtGameTest, LowerDrawRateAllowsThreeSteps) {
    auto game = startedGame(60, 30);
    tick(*game, 0);
    game->steps = 0;
    // The cap is 2000 / 30 - 1 = 65.67 ms here, which holds three steps of 16.67 ms but not a
    // fourth. The counter is cleared beforehand to leave out the initial step.
    tick(*game, 500);
    EXPECT_EQ(game->steps, 3);
}

TEST_F(KtGameTest, VariableTimestepClampsToMaxElapsed) {
    auto game = startedGame();
    KtG::fixedTimestep = false;
    tick(*game, 250);
    ASSERT_EQ(game->steps, 1);
    EXPECT_DOUBLE_EQ(game->elapsedPerStep[0], 0.1);
    tick(*game, 20);
    EXPECT_DOUBLE_EQ(game->elapsedPerStep[1], 0.02);
    KtG::timeScale = 0.5;
    // The clamp comes before the time scale: 0.25 s is cut to 0.1 and then halved to 0.05. In the
    // other order 0.125 would be cut to 0.1.
    tick(*game, 250);
    EXPECT_DOUBLE_EQ(game->elapsedPerStep[2], 0.05);
}

TEST_F(KtGameTest, TimeScaleChangesElapsedNotTheStepCount) {
    auto game = startedGame();
    KtG::timeScale = 0.5;
    tick(*game, 0);
    tick(*game, 17);
    EXPECT_EQ(game->steps, 2);
    // A fixed step hands out 1/60 s times the scale of 0.5. The accumulator works on unscaled
    // milliseconds, so 17 ms still make one step.
    EXPECT_DOUBLE_EQ(game->elapsedPerStep[1], 1.0 / 120);
}

TEST_F(KtGameTest, KeepsSteppingAfterTwentyFiveDays) {
    now = int64_t(25) * 24 * 3600 * 1000 - 5;
    auto game = startedGame();
    now = int64_t(30) * 24 * 3600 * 1000; // past the 32-bit wrap of a millisecond tick
    // With a start time of 0 the tick count equals the clock itself. Setting the total to now as
    // well makes the next frame see 17 ms and not the five days just skipped.
    game->_startTime = 0;
    game->_total = now;
    game->steps = 0;
    for (int i = 0; i < 10; ++i) tick(*game, 17);
    EXPECT_EQ(game->steps, 10);
    EXPECT_EQ(game->ticks, now);
}

TEST_F(KtGameTest, FocusLossWithAutoPauseStopsStepsAndDraws) {
    auto game = startedGame();
    int lost = 0, gained = 0;
    KtG::signals->focusLost->add([&] { ++lost; });
    KtG::signals->focusGained->add([&] { ++gained; });
    tick(*game, 0);
    game->onFocusLost();
    tick(*game, 17);
    tick(*game, 17);
    EXPECT_EQ(game->steps, 1);
    EXPECT_EQ(game->draws, 1);
    game->onFocus();
    tick(*game, 17);
    EXPECT_EQ(game->steps, 2);
    EXPECT_EQ(game->draws, 2);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);

    // Without auto pause the game keeps stepping, yet the focusLost signal is still sent, which
    // brings its count to 2.
    KtG::autoPause = false;
    game->onFocusLost();
    tick(*game, 17);
    EXPECT_EQ(game->steps, 3);
    EXPECT_EQ(lost, 2);
}

TEST_F(KtGameTest, FocusChangesSetTheStageFrameRate) {
    auto stage = platform::Stage::create(1280, 720);
    auto game = startedGame();
    stage->addChild(game);
    // Losing focus under auto pause lowers the stage to 10 frames a second, and regaining it
    // restores the draw rate. Without auto pause the rate is left alone.
    game->onFocusLost();
    EXPECT_EQ(stage->frameRate(), 10);
    game->onFocus();
    EXPECT_EQ(stage->frameRate(), 60);
    KtG::autoPause = false;
    game->onFocusLost();
    EXPECT_EQ(stage->frameRate(), 60);
}

TEST_F(KtGameTest, PausedReplayRunsOnlyRequestedTicks) {
    auto game = startedGame();
    KtG::vcr->paused = true;
    tick(*game, 17);
    EXPECT_EQ(game->draws, 0);
    // A request is good for one frame: the loop clears the flag as it runs, so the following frame
    // is held again.
    KtG::vcr->stepRequested = true;
    tick(*game, 17);
    EXPECT_EQ(game->draws, 1);
    EXPECT_FALSE(KtG::vcr->stepRequested);
    tick(*game, 17);
    EXPECT_EQ(game->draws, 1);
}

// A width or height of 0 takes the stage's, as it is when the game is made;
// a size given is kept.
TEST_F(KtGameTest, AGameSizeOfZeroTakesTheStages) {
    struct Case {
        const char* name;
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"both zero", 0, 0, 1280, 720},
        {"width zero", 0, 600, 1280, 600},
        {"height zero", 800, 0, 800, 720},
        {"both given", 800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh globals, and the stage has to be current before create, which is
        // when a size of 0 is looked up.
        kite::resetStatics();
        auto stage = platform::Stage::create(1280, 720);
        auto root = std::make_shared<platform::MovieClip>();
        stage->addChild(root);
        platform::Lib::setCurrent(root);
        auto game = KtGame::create(c.width, c.height, 60, 60, true, false);
        EXPECT_EQ(KtG::width, c.expectedWidth);
        EXPECT_EQ(KtG::height, c.expectedHeight);
        EXPECT_EQ(KtG::initialWidth, c.expectedWidth);
        EXPECT_EQ(KtG::initialHeight, c.expectedHeight);
        // The stage growing later leaves the game's size as it was made.
        stage->setStageSize(1600, 900);
        EXPECT_EQ(KtG::initialWidth, c.expectedWidth);
        EXPECT_EQ(KtG::initialHeight, c.expectedHeight);
        platform::Lib::setCurrent(nullptr);
    }
}

TEST_F(KtGameTest, InitBindsTheFacade) {
    auto game = CountingGame::make();
    EXPECT_EQ(KtG::game, game);
    EXPECT_EQ(KtG::initialWidth, 1920);
    EXPECT_EQ(KtG::initialHeight, 1080);
    ASSERT_TRUE(KtG::plugins);
    ASSERT_TRUE(KtG::vcr);
    EXPECT_FALSE(KtG::vcr->paused);
    // Bound under the validated application file name.
    ASSERT_EQ(KtG::save->status.index(), kite::KtSaveStatus::BOUND);
    // The space in the sandbox's file name has become a hyphen.
    EXPECT_EQ(KtG::save->status.boundValue()->name, "Quorlet-Brindory");
    // No stage: blitting.
    EXPECT_TRUE(KtG::renderBlit);
    EXPECT_FALSE(KtG::renderTile);
}

TEST_F(KtGameTest, ResetRestoresTheGlobals) {
    auto game = CountingGame::make();
    KtG::timeScale = 3;
    KtG::autoPause = false;
    KtG::fixedTimestep = false;
    KtG::maxElapsed = 1;
    KtG::worldDivisions = 2;
    KtG::reset();
    EXPECT_EQ(KtG::timeScale, 1.0);
    EXPECT_TRUE(KtG::autoPause);
    EXPECT_TRUE(KtG::fixedTimestep);
    EXPECT_EQ(KtG::maxElapsed, 0.1);
    EXPECT_EQ(KtG::worldDivisions, 6);
    // The bounds reach 10 pixels past the game on each side, so 1920x1080 becomes 1940x1100
    // starting at -10, -10.
    EXPECT_EQ(KtG::worldBounds->x, -10);
    EXPECT_EQ(KtG::worldBounds->y, -10);
    EXPECT_EQ(KtG::worldBounds->width, 1940);
    EXPECT_EQ(KtG::worldBounds->height, 1100);
    EXPECT_GE(KtG::random->initialSeed(), 1);
}

TEST_F(KtGameTest, StartupMergesTheOlderSave) {
    std::string folder = save.dir().str() + "/Velmora/";
    platform::FileSystem::createDirectory(folder);
    // The older file must be in place before the game is made, because init binds the save and
    // merges at that point. The old file is copied from, not moved.
    platform::FileSystem::writeText(folder + "kite.sol", "oy4:mutety6:volumed0.4g");
    CountingGame::make();
    EXPECT_EQ(platform::FileSystem::readText(folder + "Quorlet-Brindory.sol"), "oy4:mutety6:volumed0.4g");
    EXPECT_TRUE(platform::FileSystem::exists(folder + "kite.sol"));
    KtG::initSave(); // bound already: nothing happens
    EXPECT_EQ(KtG::save->status.boundValue()->name, "Quorlet-Brindory");
}

TEST_F(KtGameTest, FullscreenFollowsTheStage) {
    auto stage = platform::Stage::create(1280, 720);
    auto game = startedGame();
    stage->addChild(game);
    EXPECT_TRUE(KtG::set_fullscreen(true));
    EXPECT_TRUE(KtG::get_fullscreen());
    KtG::set_fullscreen(false);
    EXPECT_FALSE(KtG::get_fullscreen());
}

TEST_F(KtGameTest, ScaleModeMovesTheGame) {
    auto game = CountingGame::make();
    // The 1920x1080 game fits a 1000 pixel width at 1000x562.5. That leaves 437.5 pixels of
    // height, half of it above the game: 218.75, which ends up as 219.
    KtG::scaleMode->onMeasure(1000, 1000);
    EXPECT_EQ(game->x(), 0);
    EXPECT_EQ(game->y(), 219);
}
