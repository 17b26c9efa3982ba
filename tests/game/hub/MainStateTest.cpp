/*
 * Runs the hub screen frame by frame and checks its counts, layout, mouse reactions, ways out,
 * saving, music and storage notice. A test first puts quorlet files on disk or swaps the save
 * system, then calls start(), because the hub asks for its quorlets from there on. Tests that need
 * the loaded state call settle() before reading the hub; those about loading or layout step by
 * hand. A return to the hub is played by changing the static model in QuorletGame, which outlives
 * a hub, and switching to a new MainState.
 */
#include "HubFixture.h"

#include "game/MenuSubState.h"
#include "game/ui/Button.h"
#include "kite/KtSprite.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/sound/KtSound.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/Future.h"
#include "platform/app/StorageTrouble.h"

#include <cmath>

namespace game_test {

using game::MainState;
using game::QuorletLocation;
using game::QuorletStats;

namespace {

// A missing text reads as "(none)", so a comparison fails with a readable message where following
// the null pointer would crash the test.
std::string shown(const std::shared_ptr<kite::KtText>& text) { return text ? text->get_text() : "(none)"; }

// The hub's buttons by label.
std::shared_ptr<ui::Button> buttonOf(kite::KtState& state, const std::string& label) {
    // Looks at the state's direct members and does not go down into groups. The label has to match
    // in full and the first match wins; without one the result is null.
    for (const auto& member : state.members) {
        auto button = std::dynamic_pointer_cast<ui::Button>(member);
        if (button && button->get_text() == label) return button;
    }
    return nullptr;
}

// A file-system save whose listing fails the first times it is asked.
class FailingListSave : public save::FileSystemSave {
public:
    // How many listings still throw. With 1, the first visit's listing fails and the next one
    // reaches the real folder, which is what a second visit needs to recover.
    int failures = 1;
    std::vector<save::FileReference> loadQuorletReferences() override {
        if (failures > 0) {
            --failures;
            throw std::runtime_error("the storage folder is not readable");
        }
        return FileSystemSave::loadQuorletReferences();
    }
};

// A file-system save whose quorlet loads wait until the test lets them go.
class GatedSave : public save::FileSystemSave {
public:
    // The references asked for, in order of the calls, each with the promise that its caller is
    // waiting on.
    std::vector<std::pair<save::FileReference, platform::Promise<game::QuorletPtr>>> waiting;
    platform::Future<game::QuorletPtr> loadQuorlet(const save::FileReference& ref) override {
        waiting.emplace_back(ref, platform::Promise<game::QuorletPtr>());
        return waiting.back().second.future();
    }
    void releaseAll() {
        // Names the base class outright, since a plain call would land in the override above and
        // queue the load again. The main thread is then run so that the inner load can finish
        // before its value is read and handed to the waiting promise.
        for (auto& [ref, promise] : waiting) {
            auto inner = FileSystemSave::loadQuorlet(ref);
            platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
            promise.complete(inner.value());
        }
        // A promise is completed once; without the clear, a second release would go through the
        // finished ones again.
        waiting.clear();
    }
};

} // namespace

// With no files, the total reads 0 of 2: the second number is the count of slots, so a free one
// remains and the create button shows.
TEST_F(HubTest, EmptyStorageShowsZeroCountsAndTheCreateButton) {
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    for (auto location : {QuorletLocation::OFFICE, QuorletLocation::KITCHEN, QuorletLocation::MINE})
        EXPECT_EQ(shown(h->locationQty[location]), "0 Quorlets") << game::toString(location);
    // The lookups above can add no key beyond their three locations, so a size of 3 also shows
    // that the hub made no count for another one, such as NONE.
    EXPECT_EQ(h->locationQty.size(), 3u);
    EXPECT_EQ(shown(h->qty), "0 / 2 Quorlets");
    EXPECT_TRUE(h->createButton->get_visible());
    // A first visit writes nothing.
    EXPECT_TRUE(files().empty());
}

TEST_F(HubTest, CountsByLocationAndNoCreateButtonWithoutAFreeSlot) {
    // The folder tells where a quorlet works: this one is in the kitchen, while the next, directly
    // under quorlets/, works nowhere. Together they fill both slots.
    writeFile("quorlets/kitchen/{A}.png", quorletFile({3, 1, 2}, 1));
    writeFile("quorlets/{B}.png", quorletFile({1, 1, 1}, 2));
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    EXPECT_EQ(shown(h->locationQty[QuorletLocation::KITCHEN]), "1 Quorlets");
    EXPECT_EQ(shown(h->locationQty[QuorletLocation::OFFICE]), "0 Quorlets");
    EXPECT_EQ(shown(h->locationQty[QuorletLocation::MINE]), "0 Quorlets");
    // The one working nowhere counts in the total only.
    EXPECT_EQ(shown(h->qty), "2 / 2 Quorlets");
    EXPECT_FALSE(h->createButton->get_visible());
}

// Positions are checked against a screen of 1920 x 1080. There is no settle() here, so the layout
// has to stand before the quorlets are loaded.
TEST_F(HubTest, LayoutFollowsTheScreen) {
    start();
    auto h = hub();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->backMid->get_y() + h->backMid->get_height(), 1080);
    EXPECT_EQ(h->backFor->get_y() + h->backFor->get_height(), 1080);
    // Half of what the far layer has beyond the screen's width: a layer 2120 wide would give (2120
    // - 1920) * 0.5 = 100. The parallax uses this as its range.
    EXPECT_DOUBLE_EQ(h->backDiff, (h->backFar->get_width() - 1920) * 0.5);
    EXPECT_GT(h->backDiff, 0);
    // The far rows behind the middle layer's opaque bottom are not drawn.
    ASSERT_TRUE(h->backFar->get_clipRect());
    EXPECT_EQ(h->backFar->get_clipRect()->width, h->backFar->get_width());
    // The clip has to end below the middle layer's top edge, or a gap would open between the two
    // layers, and above 1080, or no row would be spared.
    EXPECT_GT(h->backFar->get_clipRect()->height, h->backMid->get_y());
    EXPECT_LT(h->backFar->get_clipRect()->height, 1080);
    EXPECT_EQ(h->createButton->get_x(), 1920 - h->createButton->get_width() - 50);
    EXPECT_EQ(h->createButton->get_y(), 50);
    // The total hangs on the button's position: with a button 300 wide, the button starts at 1920
    // - 300 - 50 = 1570 and the text's x is 1520.
    EXPECT_EQ(h->qty->get_x(), h->createButton->get_x() - 50);
    EXPECT_EQ(h->qty->get_y(), h->createButton->get_height() + 10);
    ASSERT_EQ(h->areaSpriteLink.size(), 3u);
    // That is 384, 960 and 1536. The links are in the same order as the locations below, which
    // other tests rely on when they take index 0 for the office and 1 for the kitchen.
    const double centres[] = {0.2 * 1920, 0.5 * 1920, 0.8 * 1920};
    const QuorletLocation order[] = {QuorletLocation::OFFICE, QuorletLocation::KITCHEN, QuorletLocation::MINE};
    for (int i = 0; i < 3; ++i) {
        auto& link = h->areaSpriteLink[i];
        EXPECT_DOUBLE_EQ(link.area->get_x() + link.area->get_width() / 2, centres[i]);
        // The pictures may differ in height, so it is their bottom edges that line up, 150 above
        // the screen's.
        EXPECT_EQ(link.area->get_y() + link.area->get_height(), 930);
        EXPECT_EQ(link.sprite->get_x(), link.area->get_x());
        EXPECT_EQ(link.sprite->get_y(), link.area->get_y());
        auto count = h->locationQty[order[i]];
        EXPECT_EQ(count->get_x(), link.area->get_x());
        EXPECT_EQ(count->get_y(), link.area->get_y());
    }
    auto menu = buttonOf(*h, "Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->get_x(), 20);
    EXPECT_EQ(menu->get_y(), 20);
    auto release = buttonOf(*h, "Release");
    ASSERT_TRUE(release);
    EXPECT_EQ(release->get_x(), 20);
    EXPECT_EQ(release->get_y(), 1080 - release->get_height() - 20);
    // Red: the release button; green: the others.
    EXPECT_EQ(release->get_color() & 0xFFFFFF, 0xFF0000u);
    // The mask drops the top byte, so that just the red, green and blue parts are compared.
    EXPECT_EQ(menu->get_color() & 0xFFFFFF, 0x00FF00u);
    // The front layer is drawn over the locations and their counts.
    auto index = [&](const std::shared_ptr<kite::KtBasic>& m) {
        // Members are drawn in list order, a later one over an earlier one, so the position in the
        // list stands for the depth.
        return std::find(h->members.begin(), h->members.end(), m) - h->members.begin();
    };
    EXPECT_GT(index(h->backFor), index(h->locationQty[QuorletLocation::MINE]));
    EXPECT_LT(index(h->backFar), index(h->backMid));
}

// The expected shares follow from the mouse's part of the width, p = mouseX / 1920 held within 0
// to 1: the far layer sits at (p - 1) * backDiff and the front one at -p * backDiff. With backDiff
// 100 and the mouse at 480, p is 0.25 and the layers sit at -75 and -25.
struct ParallaxCase {
    const char* name;
    double mouseX;
    double farShare;  // backFar.x in units of backDiff
    // In units of backDiff too. The two shares of a case add up to -1, because the layers move in
    // opposite directions.
    double frontShare;
};

// Adds the parameter to the plain hub fixture, so the cases share its helpers.
class HubParallaxTest : public HubTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(HubParallaxTest, LayersFollowTheMouse) {
    start();
    auto h = hub();
    // The layers are placed in the hub's update, so the move shows after a step. The height plays
    // no part in the expected values.
    moveTo(GetParam().mouseX, 500);
    step();
    EXPECT_NEAR(h->backFar->get_x(), GetParam().farShare * h->backDiff, 1e-9);
    EXPECT_NEAR(h->backFor->get_x(), GetParam().frontShare * h->backDiff, 1e-9);
    EXPECT_EQ(h->backMid->get_x(), 0);
}

INSTANTIATE_TEST_SUITE_P(Mouse, HubParallaxTest,
                         ::testing::Values(ParallaxCase{"left", 0, -1, 0}, ParallaxCase{"middle", 960, -0.5, -0.5},
                                           ParallaxCase{"right", 1920, 0, -1},
                                           // Off the screen the layers stay within their range.
                                           ParallaxCase{"beyondRight", 3000, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubTest, AFarLayerAsWideAsTheGameDoesNotMove) {
    start();
    auto h = hub();
    // Stands in for a far layer exactly 1920 wide, for which the formula gives 0. A range of 0 has
    // to hold both layers still wherever the mouse is.
    h->backDiff = 0;
    for (double x : {0.0, 700.0, 1920.0}) {
        moveTo(x, 300);
        step();
        EXPECT_EQ(h->backFar->get_x(), 0);
        EXPECT_EQ(h->backFor->get_x(), 0);
    }
}

TEST_F(HubTest, OutlineShowsWhileTheMouseIsOverAPictureAndGoesTheUpdateAfter) {
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    auto& office = h->areaSpriteLink[0];
    // Five pixels above the bottom edge, at half the width: still within the office's area and
    // clear of its neighbour.
    moveTo(office.area->get_x() + office.area->get_width() / 2, office.area->get_y() + office.area->get_height() - 5);
    step();
    EXPECT_TRUE(office.sprite->effectsEnabled);
    EXPECT_FALSE(h->areaSpriteLink[1].sprite->effectsEnabled);
    // Near the left edge of the screen, beside the office picture. One step has to be enough to
    // take the outline away.
    moveTo(5, 600);
    step();
    EXPECT_FALSE(office.sprite->effectsEnabled);
}

TEST_F(HubTest, WhileLoadingOnlyMenuActs) {
    writeFile("quorlets/{A}.png", quorletFile({1, 1, 1}));
    auto gated = std::make_shared<GatedSave>();
    // Has to be in place before start(), or the hub would load through the ordinary save and be
    // finished too early for this test.
    game::QuorletGame::saveSys = gated;
    start();
    // A few plain steps and not settle(), because the loads cannot end before releaseAll().
    step(3);
    auto h = hub();
    ASSERT_FALSE(h->quorletsLoaded);
    EXPECT_EQ(shown(h->qty), "Loading Quorlets");
    EXPECT_EQ(shown(h->locationQty[QuorletLocation::KITCHEN]), "Loading Quorlets");
    EXPECT_FALSE(h->createButton->get_visible());

    clickCentre(*h->areaSpriteLink[1].area);
    clickCentre(*buttonOf(*h, "Release"));
    // The create button is hidden during loading, so no click can reach it; the handler is called
    // directly to show that it refuses by itself.
    h->onCreateQuorlet();
    // Long enough for a fade to appear if one of the three requests had been taken. The current
    // state, leaving() and the sub-state are all checked, as a departure would show in one of
    // them.
    step(20);
    EXPECT_EQ(current(), h);
    EXPECT_FALSE(h->leaving());
    EXPECT_EQ(h->subState, nullptr);

    clickCentre(*buttonOf(*h, "Menu"));
    step();
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MenuSubState>(h->subState));

    // The loads finish after the menu was opened, and their result still has to reach the hub's
    // count.
    gated->releaseAll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown(h->qty), "1 / 2 Quorlets");
}

TEST_F(HubTest, AClickOnAPictureFadesToItsArea) {
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    clickCentre(*h->areaSpriteLink[1].area);
    // The request is noted at the click itself, while the fade becomes the hub's sub-state in the
    // step after it.
    EXPECT_TRUE(h->leaving());
    step();
    // The fade out is playing over the hub.
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(h->subState));
    EXPECT_EQ(current(), h);
    ASSERT_TRUE(stepUntil([&] { return current() != h; }, 30));
    // hub() gives null once the current state is not a MainState, so this tells a real departure
    // from a switch to another hub.
    EXPECT_FALSE(hub());
}

TEST_F(HubTest, ASecondLeaveRequestIsIgnoredWhileLeaving) {
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    auto kitchen = h->areaSpriteLink[1].area;
    // A double click on the kitchen, then "Create Quorlet" and "Release" before the switch.
    clickCentre(*kitchen);
    step();
    // Kept to compare by pointer: a later request that started its own fade, or a menu that took
    // the sub-state's place, would leave a different object there.
    auto fade = h->subState;
    ASSERT_TRUE(fade);
    clickCentre(*kitchen);
    h->onCreateQuorlet();
    h->onRelease();
    // The menu uses the same sub-state slot as the fade, so opening it now would throw the running
    // fade out.
    h->showMenu();
    step();
    EXPECT_EQ(h->subState, fade);
    ASSERT_TRUE(stepUntil([&] { return current() != h; }, 30));
    // The first request won.
    EXPECT_STREQ(current()->className(), "area.KitchenAreaState");
}

struct LeaveCase {
    const char* name;
    // A pointer to the handler, called on the hub without a click, so that one test body covers
    // both the pictures' handlers and the buttons'.
    void (MainState::*leave)();
    const char* next;
};

// Runs the leave cases on the same fixture as the plain hub tests.
class HubLeaveTest : public HubTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HubLeaveTest, EachWayOutFadesToItsScreen) {
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    (h.get()->*GetParam().leave)();
    // The hub stays the current state until its fade out is over, so the next screen's class can
    // be read only after this wait.
    ASSERT_TRUE(stepUntil([&] { return current() != h; }, 30));
    EXPECT_STREQ(current()->className(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HubLeaveTest,
    ::testing::Values(LeaveCase{"office", &MainState::onGotoOffice, "area.OfficeAreaState"},
                      LeaveCase{"kitchen", &MainState::onGotoKitchen, "area.KitchenAreaState"},
                      LeaveCase{"mine", &MainState::onGotoMine, "area.MineAreaState"},
                      LeaveCase{"release", &MainState::onRelease, "area.ReleaseAreaState"},
                      LeaveCase{"create", &MainState::onCreateQuorlet, "creator.QuorletCreatorState"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubTest, ReturningSavesAtOnceBeforeTheFadeInEnds) {
    writeFile("quorlets/{OLD}.png", quorletFile({1, 1, 1}, 3));
    start();
    ASSERT_TRUE(settle());
    // A return to the hub saves only when an earlier load succeeded; otherwise it loads again, as
    // the failed load test below shows.
    ASSERT_TRUE(game::QuorletGame::loaded);
    // What the creator and an area leave in the model.
    game::QuorletGame::quorletList.push_back(makeQuorlet("{NEW}", QuorletLocation::NONE, {2, 2, 2}, 4));
    // Changes the location in the model alone. The file still lies in quorlets/ and has to be
    // moved to quorlets/mine/ by the save.
    game::QuorletGame::quorletList.front()->location = QuorletLocation::MINE;

    kite::KtG::switchState(game::newMainState(true));
    auto first = hub();
    // Both the old and the new screen are hubs, so the switch can be told only by a different
    // pointer.
    ASSERT_TRUE(stepUntil([&] { return hub() && hub() != first; }, 30));
    auto back = hub();
    // The switch step has created the new hub: the save has already run.
    EXPECT_TRUE(exists("quorlets/{NEW}.png"));
    EXPECT_TRUE(exists("quorlets/mine/{OLD}.png"));
    EXPECT_FALSE(exists("quorlets/{OLD}.png"));
    EXPECT_TRUE(exists("game.json"));
    EXPECT_TRUE(back->quorletsLoaded);
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(back->subState)) << "the fade in is still running";
    EXPECT_EQ(shown(back->qty), "2 / 2 Quorlets");
    EXPECT_EQ(shown(back->locationQty[QuorletLocation::MINE]), "1 Quorlets");
}

// The quorlets it could not list may fill every slot: no new quorlet, and
// no count the hub does not know.
TEST_F(HubTest, AFailedLoadIsLoggedOnceAndTheHubOffersNoSlotItCanNotSee) {
    writeFile("quorlets/{A}.png", quorletFile({1, 1, 1}));
    auto failing = std::make_shared<FailingListSave>();
    // The first listing throws and later ones work, so the two visits of this test take different
    // paths with the same save object.
    game::QuorletGame::saveSys = failing;
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) {
                                return line.find("the storage folder is not readable") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(logged);
    // This flag stays false after the failure and decides what the next visit does: load again,
    // and not save a list in which {A} is missing.
    EXPECT_FALSE(game::QuorletGame::loaded);
    EXPECT_EQ(shown(h->qty), "? / ? Quorlets");
    EXPECT_EQ(shown(h->locationQty[QuorletLocation::MINE]), "? Quorlets");
    EXPECT_FALSE(h->createButton->get_visible());
    // Called past the hidden button: the handler too must refuse, since the number of free slots
    // is not known.
    h->onCreateQuorlet();
    EXPECT_FALSE(h->leaving());

    // A quorlet made meanwhile; the next visit loads again (not a save that
    // would release the file it could not read) and then writes the new one.
    game::QuorletGame::quorletList.push_back(makeQuorlet("{NEW}", QuorletLocation::NONE, {2, 2, 2}, 4));
    // Taken before the second visit, so that a rewrite, a move or a release of the file would show
    // up in the comparison.
    auto before = bytesOf("quorlets/{A}.png");
    kite::KtG::switchState(game::newMainState(true));
    // Also waits for quorletsLoaded, because this visit has to read the files first, unlike a
    // return after a good load, where the flag is set at once.
    ASSERT_TRUE(stepUntil([&] { return hub() && hub() != h && hub()->quorletsLoaded; }, 60));
    EXPECT_TRUE(game::QuorletGame::loaded);
    EXPECT_EQ(bytesOf("quorlets/{A}.png"), before);
    EXPECT_TRUE(exists("quorlets/{NEW}.png"));
    // One quorlet read from disk and one kept from the model: the new load must add to the list
    // and not replace it.
    EXPECT_EQ(shown(hub()->qty), "2 / 2 Quorlets");
}

TEST_F(HubTest, AFileThatCouldNotBeReadIsNeverReleased) {
    writeFile("quorlets/{GOOD}.png", quorletFile({1, 1, 1}));
    writeText("quorlets/kitchen/{BROKEN}.png", "not a png");
    start();
    ASSERT_TRUE(settle());
    // The broken file gives no quorlet, so the list holds just the good one and the save has no
    // entry that stands for the other.
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 1u);
    // The release area takes the good one out of the list.
    game::QuorletGame::quorletList.clear();
    // The save releases a file whose quorlet was loaded and is now gone from the list. {GOOD} fits
    // that and moves to released/; {BROKEN} never was in the list, so its absence means nothing
    // and its bytes stay in place.
    kite::KtG::switchState(game::newMainState(true));
    auto h = hub();
    ASSERT_TRUE(stepUntil([&] { return hub() && hub() != h; }, 30));
    EXPECT_TRUE(exists("quorlets/released/{GOOD}.png"));
    EXPECT_EQ(textOf("quorlets/kitchen/{BROKEN}.png"), "not a png");
}

TEST_F(HubTest, MusicFadesInOverOneSecondAndIsNotRestarted) {
    start();
    auto& sound = kite::KtG::sound;
    ASSERT_TRUE(sound->music);
    EXPECT_TRUE(MainState::musicStarted);
    auto music = sound->music;
    // The fade has hardly begun after start(), so the volume is near 0 but need not be exactly 0.
    EXPECT_LT(music->get_volume(), 0.05);
    step(30);
    // Sixty steps make a second, so 30 steps give about 0.5; the tolerance covers the few steps
    // that start() may have run. With 35 more the fade is past its end and the volume must stop at
    // exactly 1.
    EXPECT_NEAR(music->get_volume(), 0.5, 0.06);
    step(35);
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
    ASSERT_TRUE(settle());

    // A later hub finds it playing and leaves it be.
    kite::KtG::switchState(game::newMainState(true));
    auto h = hub();
    ASSERT_TRUE(stepUntil([&] { return hub() && hub() != h; }, 30));
    step(5);
    // The same object means the music was not replaced, and a full volume means the fade in did
    // not begin again.
    EXPECT_EQ(sound->music, music);
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
}

} // namespace game_test

namespace game_test {

// However many kinds of loss are noted, and however long their reasons, the
// notice fits its field at the hub's bottom; it follows what is noted and
// goes once every loss is made good.
TEST_F(HubTest, TheStorageNoticeFitsItsFieldAndFollowsWhatIsNoted) {
    using Cost = platform::StorageTrouble::Cost;
    // Nothing is noted yet, so no notice exists at first. It is made when a loss is first noted
    // and afterwards hidden, not removed.
    start();
    ASSERT_TRUE(settle());
    auto h = hub();
    EXPECT_FALSE(h->storageNotice);
    // The run of 90 letters makes the reason too long for a short line, so the notice has to cope
    // with wrapping as well as with six kinds of loss.
    const std::string why = "Could not write /" + std::string(90, 'd') + "/saves/quorlets/mine (No space left on device)";
    const std::vector<std::pair<Cost, std::string>> causes{
        {Cost::StoredQuorletsUnseen, "listing"}, {Cost::NewQuorlet, "write:a"}, {Cost::Move, "move:a"},
        {Cost::Release, "release:a"},           {Cost::BestTotals, "game-data"}, {Cost::VolumeSettings, "engine"}};
    // The key names the single trouble and is what resolve() is given later; the cost tells what
    // the player may lose by it.
    for (const auto& [cost, key] : causes) platform::StorageTrouble::note(why, cost, key);
    step(2);
    ASSERT_TRUE(h->storageNotice);
    const auto& notice = *h->storageNotice;
    EXPECT_TRUE(notice.get_visible());
    // A line for each, the first with its reason at least.
    EXPECT_EQ(std::count(notice.get_text().begin(), notice.get_text().end(), '\n'), 5) << notice.get_text();
    // The six causes share one reason, so finding it once is enough, and it must appear uncut.
    EXPECT_NE(notice.get_text().find(why), std::string::npos) << notice.get_text();
    EXPECT_LE(notice.get_height(), 200);
    // The field runs from 860 to 1060 in height and, by the checks below, from 400 to 1520 across:
    // 20 of margin, 360 of button and 20 of gap on either side.
    EXPECT_GE(notice.get_y(), 1080 - 20 - 200);
    EXPECT_LE(notice.get_y() + notice.get_height(), 1080 - 20);
    EXPECT_GE(notice.get_x(), 20 + 360 + 20) << "clear of the menu's Close";
    EXPECT_LE(notice.get_x() + notice.get_width(), 1920 - 20 - 360 - 20) << "clear of the menu's End Game";

    // The notes are kept outside the hub, so the notice can change only in an update, which is why
    // steps follow here as they do after noting.
    for (const auto& [cost, key] : causes) platform::StorageTrouble::resolve(key);
    step(2);
    EXPECT_FALSE(h->storageNotice->get_visible());
}

} // namespace game_test
