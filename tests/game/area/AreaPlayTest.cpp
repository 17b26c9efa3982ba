// The areas played through the harness: the real game, booted as the program
// boots it, offscreen at 1280 x 720, over stored quorlet files written by the
// test (or none), with its saves in a folder of its own.

#include "game/GameStatics.h"
#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/area/AbstractAreaState.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/MineAreaState.h"
#include "game/area/QuorletOption.h"
#include "game/area/ReleaseAreaState.h"
#include "game/area/UnlockSubstate.h"
#include "game/creator/ComponentMenu.h"
#include "game/creator/ComponentMenuItem.h"
#include "game/creator/QuorletCreatorState.h"
#include "game/save/AbstractSave.h"
#include "game/save/SaveRecords.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using game::QuorletLocation;
using harness::GameHarness;

// A quorlet file as the game writes it: a round blob in its own colour.
std::vector<uint8_t> quorletFile(game::QuorletStats stats, int seed) {
    const uint32_t colour = 0xFF000000u | uint32_t((seed * 0x3A5F17) & 0xFFFFFF);
    auto bitmap = platform::BitmapData::create(300, 260, true, 0);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
            const double dx = (x - 150) / 150.0, dy = (y - 130) / 130.0;
            if (dx * dx + dy * dy <= 1) bitmap->setPixel32(x, y, dx * dx + dy * dy > 0.85 ? 0xFF000000 : colour);
        }
    auto q = std::make_shared<game::QuorletRecord>();
    q->id = "x";
    q->stats = stats;
    q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, bitmap);
    save::AbstractSave codec;
    std::vector<uint8_t> bytes;
    codec.writePngData(*q, bytes);
    return bytes;
}

struct Stored {
    std::string folder;  // "", "mine/", "kitchen/", "office/"
    game::QuorletStats stats;
};

std::string idOf(int n) {
    char id[64];
    std::snprintf(id, sizeof id, "{AAAA%04d-0000-4000-8000-000000000000}", n);
    return id;
}

class AreaPlayTest : public ::testing::Test {
protected:
    std::unique_ptr<GameHarness> game;
    testing_support::TempDir saves;

    void boot(const std::vector<Stored>& stored = {}) {
        game::initStatics();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            auto path = saves.str() + "/quorlets/" + stored[i].folder + idOf(int(i)) + ".png";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            auto bytes = quorletFile(stored[i].stats, int(i) + 1);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        GameHarness::Options options;
        options.storageDir = saves.str();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->runUntilStarted());
        ASSERT_TRUE(hubReady());
    }
    void TearDown() override { game.reset(); }

    std::string path(const std::string& relative) const { return game->storageDir() + relative; }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }

    std::shared_ptr<game::MainState> hub() const { return std::dynamic_pointer_cast<game::MainState>(game->state()); }
    std::shared_ptr<area::AbstractAreaState> areaState() const {
        return std::dynamic_pointer_cast<area::AbstractAreaState>(game->state());
    }
    std::shared_ptr<area::UnlockSubstate> unlock() const {
        auto a = areaState();
        return a ? std::dynamic_pointer_cast<area::UnlockSubstate>(a->subState) : nullptr;
    }
    // The hub, loaded and faded in.
    bool hubReady() {
        return game->runUntil([this] { return hub() && hub()->quorletsLoaded && !hub()->subState; }, 300);
    }

    void clickAt(double x, double y) {
        game->mouseMove(x, y);
        game->click(x, y);
        game->step();
    }
    bool clickText(const std::string& text) {
        auto hit = game->findText(text);
        if (!hit) return false;
        clickAt(hit->centerX(), hit->centerY());
        return true;
    }
    void clickObject(const kite::KtObject& o) { clickAt(o.get_x() + o.get_width() / 2, o.get_y() + o.get_height() / 2); }

    // From the hub: 0 office, 1 kitchen, 2 mine; 3 the release area.
    bool enter(int where) {
        auto h = hub();
        if (!h) return false;
        if (where == 3) {
            if (!clickText("Release")) return false;
        } else {
            const auto& area = *h->areaSpriteLink[where].area;
            clickAt(area.get_x() + area.get_width() / 2, area.get_y() + area.get_height() * 0.6);
        }
        return game->runUntil([this] { return areaState() && !areaState()->subState; }, 120);
    }
    bool back() {
        if (!clickText("Back")) return false;
        return hubReady();
    }
    // Clicks a card's button; then lets the count run out.
    void option(std::size_t card) {
        auto a = areaState();
        ASSERT_TRUE(a);
        ASSERT_LT(card, a->options.size());
        auto& o = *a->options[card];
        clickObject(o.placed ? *o.removeButton : *o.placeButton);
    }
    void countOut() { game->runUntil([this] { return unlock() != nullptr; }, 40); }
    bool closeUnlock() {
        if (!unlock() || !clickText("OK")) return false;
        return game->runUntil([this] { return areaState() && !areaState()->subState; }, 10);
    }
    std::string titleText() const { return areaState() ? areaState()->title->get_text() : ""; }
    std::string unlockedAsset() const {
        auto u = unlock();
        if (!u || !u->icon || !u->icon->get_graphic()) return "";
        return u->icon->get_graphic()->assetsKey.value_or("");
    }
    void keepFrame(const std::string& name) {
        auto file = testing_support::artefactPath("areas-" + name + ".png");
        EXPECT_TRUE(game->saveFrame(file.string())) << file;
    }
};

TEST_F(AreaPlayTest, TheMineCountsUpUnlocksTheTriangleAndStoresTheQuorletInMine) {
    boot({{"", {1, 1, 1}}});  // a "dimond" quorlet
    ASSERT_TRUE(enter(2));
    ASSERT_TRUE(std::dynamic_pointer_cast<area::MineAreaState>(areaState()));
    EXPECT_TRUE(game->findText("Mining points: 0 (next unlock at 1)"));
    ASSERT_TRUE(clickText("Place"));
    EXPECT_TRUE(game->findText("Remove"));
    std::vector<std::string> shown{titleText()};
    const double placedAt = game->elapsedMs();
    for (int i = 0; i < 45 && !unlock(); ++i) {
        game->step();
        if (titleText() != shown.back()) shown.push_back(titleText());
    }
    ASSERT_TRUE(unlock());
    EXPECT_NEAR(game->elapsedMs() - placedAt, 500, 60) << "after the half-second count";
    // One point: the count reaches it in its last step, where the threshold changes too.
    EXPECT_EQ(shown, (std::vector<std::string>{"Mining points: 0 (next unlock at 1)", "Mining points: 1 (next unlock at 2)"}));
    EXPECT_TRUE(game->findText("Unlocked!"));
    EXPECT_EQ(unlockedAsset(), "assets/images/gem-2.png") << "the triangle";
    EXPECT_EQ(titleText(), "Mining points: 1 (next unlock at 2)");
    game->step(3);
    keepFrame("mine-unlocked");
    ASSERT_TRUE(closeUnlock());
    EXPECT_FALSE(game->findText("Unlocked!"));
    ASSERT_TRUE(back());
    EXPECT_TRUE(exists("quorlets/mine/" + idOf(0) + ".png"));
    EXPECT_FALSE(exists("quorlets/" + idOf(0) + ".png"));
    EXPECT_TRUE(game->findText("1 Quorlets"));
}

TEST_F(AreaPlayTest, AKitchenUnlockGivesASlotThatTheHubShows) {
    boot({{"", {1, 2, 1}}, {"", {1, 1, 1}}});
    EXPECT_TRUE(game->findText("2 / 2 Quorlets"));
    EXPECT_FALSE(game->findText("Create Quorlet"));
    ASSERT_TRUE(enter(1));
    EXPECT_EQ(titleText(), "Cooking points: 0 (next unlock at 2)");
    option(0);
    countOut();
    ASSERT_TRUE(unlock());
    EXPECT_TRUE(game->findText("New Quorlet Slot!"));
    EXPECT_EQ(titleText(), "Cooking points: 2 (next unlock at 4)");
    game->step(3);
    keepFrame("kitchen-unlocked");
    ASSERT_TRUE(closeUnlock());
    ASSERT_TRUE(back());
    EXPECT_TRUE(game->findText("2 / 3 Quorlets"));
    EXPECT_TRUE(game->findText("Create Quorlet"));
    EXPECT_TRUE(exists("quorlets/kitchen/" + idOf(0) + ".png"));
}

TEST_F(AreaPlayTest, AnOfficeUnlockShowsItsPartAndRemovingCountsDownWithoutASecondOverlay) {
    boot({{"", {1, 1, 1}}, {"", {2, 0, 0}}});
    ASSERT_TRUE(enter(0));
    EXPECT_EQ(titleText(), "Working points: 0 (next unlock at 1)");
    option(0);
    countOut();
    ASSERT_TRUE(unlock());
    EXPECT_EQ(unlockedAsset(), "assets/images/eye-2.png") << "the dot eye, of cost 1";
    ASSERT_TRUE(closeUnlock());
    // Removed: counts back down, the best total stays.
    option(0);
    game->step(40);
    EXPECT_EQ(titleText(), "Working points: 0 (next unlock at 2)");
    EXPECT_FALSE(unlock());
    EXPECT_EQ(game::QuorletGame::bestStats.working, 1);
    // Placed again: no second overlay.
    option(0);
    game->step(40);
    EXPECT_FALSE(unlock());
    EXPECT_EQ(titleText(), "Working points: 1 (next unlock at 2)");
    // Both: 3 passes 2 and 3; only the part of 2 shows.
    option(1);
    countOut();
    ASSERT_TRUE(unlock());
    EXPECT_EQ(unlockedAsset(), "assets/images/mouth-2.png") << "the uwu mouth, of cost 2";
    EXPECT_EQ(titleText(), "Working points: 3 (next unlock at 4)");
    ASSERT_TRUE(closeUnlock());
    game->step(40);
    EXPECT_FALSE(unlock());
}

TEST_F(AreaPlayTest, TheReleaseAreaListsTheIdleAndReleasesAtOnceLeavingAGap) {
    boot({{"", {1, 1, 1}}, {"mine/", {1, 1, 1}}, {"", {1, 1, 1}}, {"", {1, 1, 1}}});
    ASSERT_TRUE(enter(3));
    EXPECT_TRUE(game->findText("Release Quorlets"));
    auto a = areaState();
    ASSERT_EQ(a->options.size(), 3u) << "only the idle quorlets";
    std::vector<std::string> ids;
    for (const auto& o : a->options) ids.push_back(o->quorlet->id);
    EXPECT_EQ(ids, (std::vector<std::string>{idOf(0), idOf(2), idOf(3)}));
    option(1);
    game->step();
    EXPECT_FALSE(a->options[1]->get_exists());
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 3u);
    EXPECT_EQ(a->options[2]->card->get_x(), 550) << "the others keep their places";
    EXPECT_FALSE(unlock());
    game->step(10);
    keepFrame("release-gap");
    ASSERT_TRUE(back());
    EXPECT_TRUE(exists("quorlets/released/" + idOf(2) + ".png"));
    EXPECT_FALSE(exists("quorlets/" + idOf(2) + ".png"));
    EXPECT_TRUE(game->findText("3 / 2 Quorlets"));
    // Never read again.
    game->restart();
    ASSERT_TRUE(game->runUntilStarted());
    ASSERT_TRUE(hubReady());
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 3u);
}

TEST_F(AreaPlayTest, EachAreaWithSevenWalkersOnItsFloor) {
    std::vector<Stored> stored;
    for (const char* folder : {"office/", "kitchen/", "mine/"})
        for (int i = 0; i < 7; ++i) stored.push_back({folder, {1, 1, 1}});
    boot(stored);
    const char* names[] = {"office", "kitchen", "mine"};
    const double floors[] = {830, 890, 760};
    for (int where = 0; where < 3; ++where) {
        ASSERT_TRUE(enter(where)) << names[where];
        auto a = areaState();
        ASSERT_EQ(a->options.size(), 7u);
        ASSERT_EQ(a->floorPosition, floors[where]);
        // Two seconds: every walker has landed, most have jumped.
        game->mouseMove(1300, 400);
        game->step(120);
        int onFloorOrBlock = 0;
        for (const auto& o : a->options) {
            ASSERT_TRUE(o->interactiveQuorlet);
            const auto& spr = *o->interactiveQuorlet->spr;
            EXPECT_GE(spr.get_x(), -spr.get_width());
            EXPECT_LE(spr.get_y() + spr.get_height(), floors[where] + 2) << names[where] << " not through the floor";
            if (spr.wasTouching & kite::KtObject::DOWN) ++onFloorOrBlock;
        }
        EXPECT_GE(onFloorOrBlock, 1) << names[where];
        keepFrame(std::string(names[where]) + "-walkers");
        ASSERT_TRUE(back());
    }
}

// The whole game from an empty folder to every gem unlocked, through the
// creator, the areas and the release area, with restarts between. In two
// tests, which ctest runs side by side: the second starts from the folder
// that the first has left when it restarts (its files laid by the test, as
// the first checks them after its restart).
class WholeGameTest : public AreaPlayTest {
protected:
    // Makes a quorlet of the gem (its index in the gem sheet) in the creator.
    bool create(int gem) {
        if (!clickText("Create Quorlet")) return false;
        auto creator = [this] { return std::dynamic_pointer_cast<creator::QuorletCreatorState>(game->state()); };
        if (!game->runUntil([&] { return creator() && !creator()->subState; }, 120)) return false;
        auto c = creator();
        const auto& item = *c->menus[0]->items[gem];
        if (item.locked) return false;
        const double x = item.get_x() + item.size / 2, y = item.get_y() + item.size / 2;
        game->mouseMove(x, y);
        game->step();
        game->drag(x, y, c->workspace.x + c->workspace.width / 2, c->workspace.y + c->workspace.height / 2);
        game->step();
        if (!c->gem) return false;
        if (!clickText("Finish")) return false;
        return hubReady();
    }
    // Places (or removes) the cards in an area, each count run out and any
    // unlock closed; returns the unlocked items' pictures or texts in order.
    std::vector<std::string> toggle(int where, const std::vector<std::size_t>& cards) {
        std::vector<std::string> unlocked;
        EXPECT_TRUE(enter(where));
        for (std::size_t card : cards) {
            option(card);
            countOut();
            if (unlock()) {
                auto text = std::dynamic_pointer_cast<kite::KtText>(unlock()->icon);
                unlocked.push_back(text ? text->get_text() : unlockedAsset());
                EXPECT_TRUE(closeUnlock());
            }
        }
        EXPECT_TRUE(back());
        return unlocked;
    }
    std::vector<std::string> release(std::size_t count) {
        std::vector<std::string> ids;
        EXPECT_TRUE(enter(3));
        for (std::size_t i = 0; i < count; ++i) {
            ids.push_back(areaState()->options[i]->quorlet->id);
            option(i);
        }
        EXPECT_TRUE(back());
        return ids;
    }
    void restart() {
        game->restart();
        ASSERT_TRUE(game->runUntilStarted());
        ASSERT_TRUE(hubReady());
    }
    std::vector<QuorletLocation> locations() const {
        std::vector<QuorletLocation> out;
        for (const auto& q : game::QuorletGame::quorletList) out.push_back(q->location);
        return out;
    }
    std::vector<game::QuorletStats> stats() const {
        std::vector<game::QuorletStats> out;
        for (const auto& q : game::QuorletGame::quorletList) out.push_back(q->stats);
        return out;
    }
    // What the first test has stored at its restart: two triangles in the
    // kitchen and the best totals they and the two diamonds reached.
    static constexpr game::QuorletStats kTriangle{1, 2, 1}, kBestAtFourSlots{0, 4, 2};
    void expectFourSlots() {
        EXPECT_TRUE(game->findText("2 / 4 Quorlets"));
        EXPECT_EQ(locations(), (std::vector<QuorletLocation>{QuorletLocation::KITCHEN, QuorletLocation::KITCHEN}));
        EXPECT_EQ(stats(), std::vector<game::QuorletStats>(2, kTriangle));
        EXPECT_EQ(game::QuorletGame::bestStats, kBestAtFourSlots);
    }
};

TEST_F(WholeGameTest, FromAnEmptyFolderToFourSlotsWithARestart) {
    boot();
    EXPECT_TRUE(game->findText("0 / 2 Quorlets"));
    // Two of the only gem there is; in the mine they unlock the triangle and the pent.
    ASSERT_TRUE(create(0));
    ASSERT_TRUE(create(0));
    EXPECT_TRUE(game->findText("2 / 2 Quorlets"));
    EXPECT_EQ(toggle(2, {0, 1}), (std::vector<std::string>{"assets/images/gem-2.png", "assets/images/gem-3.png"}));
    EXPECT_EQ(toggle(2, {0, 1}), std::vector<std::string>{}) << "removed: nothing new";
    auto released = release(2);
    EXPECT_TRUE(game::QuorletGame::quorletList.empty());
    for (const auto& id : released) EXPECT_TRUE(exists("quorlets/released/" + id + ".png")) << id;

    // Two triangles in the kitchen: two more slots.
    ASSERT_TRUE(create(1));
    ASSERT_TRUE(create(1));
    EXPECT_EQ(toggle(1, {0, 1}), (std::vector<std::string>{"New Quorlet Slot!", "New Quorlet Slot!"}));
    EXPECT_TRUE(game->findText("2 / 4 Quorlets"));

    restart();
    expectFourSlots();
}

TEST_F(WholeGameTest, FromFourSlotsToEveryGemWithARestart) {
    // The best totals as the game stores them; the slots and gems follow.
    std::ofstream(saves.str() + "/game.json") << save::GameData{kBestAtFourSlots, 1}.toJson().dump();
    boot({{"kitchen/", kTriangle}, {"kitchen/", kTriangle}});
    expectFourSlots();

    // Two pents in the mine unlock the hex.
    ASSERT_TRUE(create(2));
    ASSERT_TRUE(create(2));
    EXPECT_EQ(toggle(2, {0, 1}), std::vector<std::string>{"assets/images/gem-4.png"});
    // The triangles leave the kitchen for good; with one pent out, two hexes
    // take the mine from 2 to 5 and then to 8, past 6 and 8 at once: only
    // the star shows. The pent back makes 10.
    EXPECT_EQ(toggle(1, {0, 1}), std::vector<std::string>{});
    release(2);
    ASSERT_TRUE(create(3));
    ASSERT_TRUE(create(3));
    EXPECT_EQ(toggle(2, {0, 2, 3, 0}), std::vector<std::string>{"assets/images/gem-5.png"});
    EXPECT_EQ(game::QuorletGame::bestStats.mining, 10);

    restart();
    EXPECT_EQ(locations(), std::vector<QuorletLocation>(4, QuorletLocation::MINE));
    EXPECT_EQ(game::QuorletGame::bestStats, (game::QuorletStats{0, 4, 10}));
    EXPECT_EQ(game::QuorletGame::stats.mining, 10);
    EXPECT_EQ(game::QuorletGame::quorletSlots, 4);
    EXPECT_TRUE(game->findText("4 / 4 Quorlets"));
    EXPECT_TRUE(game->findText("4 Quorlets"));
    ASSERT_TRUE(enter(2));
    EXPECT_EQ(titleText(), "Mining points: 10");
    ASSERT_TRUE(back());
    // Every gem is open in the creator now.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path("quorlets/mine"))) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u);
}

} // namespace
