#include "screenshots/ScreenshotTour.h"

#include "game/MainState.h"
#include "game/area/AbstractAreaState.h"
#include "game/area/QuorletOption.h"
#include "game/area/UnlockSubstate.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/ComponentMenu.h"
#include "game/creator/ComponentMenuItem.h"
#include "game/creator/QuorletComponent.h"
#include "game/creator/QuorletCreatorState.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtSlider.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace screenshots {

namespace {

using harness::GameHarness;

// The same pictures on every run: the body's and the gem menu's tints and the
// walkers' places come from the engine's generator.
constexpr int32_t kSeed = 1234;

// A colour on the picker, each value as a place along its slider (0 to 1).
struct Tint {
    double hue, saturation, brightness;
};

// One part: the item in its menu, where its centre goes relative to the
// body's top-left corner, and the tint picked for it first (none keeps the
// menu's colour).
struct Part {
    int menu, item;
    double x, y;
    const Tint* tint = nullptr;
};

// Menus: 0 gems, 1 eyes, 2 mouths, 3 other parts; items in database order.
constexpr Tint kRose{0.95, 0.45, 1}, kMint{0.4, 0.5, 1}, kSky{0.58, 0.55, 1}, kGold{0.13, 0.6, 1};
constexpr Tint kPlum{0.8, 0.45, 0.85};
const std::vector<std::vector<Part>> kDesigns{
    // pent gem, uwu eyes, v mouth, blush
    {{0, 2, 210, 330, &kRose}, {1, 3, 210, 150}, {2, 0, 210, 220}, {3, 0, 210, 200}},
    // triangle gem, basic eyes, neko grin, halo
    {{0, 1, 210, 330, &kMint}, {1, 0, 210, 150}, {2, 3, 210, 225}, {3, 3, 210, -30, &kGold}},
    // dimond gem, dash eyes, uwu mouth
    {{0, 0, 210, 320, &kGold}, {1, 2, 210, 160}, {2, 1, 210, 225}},
    // hex gem, dot eyes, ahhh, blush, top hat: pictured with the hat selected
    {{0, 3, 210, 335, &kSky}, {1, 1, 210, 150}, {2, 2, 210, 230}, {3, 0, 210, 215}, {3, 1, 215, -20, &kPlum}},
};

template <class T>
std::shared_ptr<T> stateOf(GameHarness& game) {
    return std::dynamic_pointer_cast<T>(game.state());
}

// Frames until a screen of type T shows with nothing over it (its fade in
// done) and ready holds for it.
template <class T>
bool settlesOn(GameHarness& game, const std::function<bool(const T&)>& ready = {}, int frames = 120) {
    return game.runUntil(
        [&] {
            auto s = stateOf<T>(game);
            return s && !s->subState && (!ready || ready(*s));
        },
        frames);
}

bool hubReady(GameHarness& game) {
    return settlesOn<game::MainState>(game, [](const game::MainState& hub) { return hub.quorletsLoaded; }, 300);
}

void clickAt(GameHarness& game, double x, double y) {
    game.mouseMove(x, y);
    game.step();
    game.click(x, y);
    game.step();
}

void clickCentre(GameHarness& game, const kite::KtObject& o) {
    clickAt(game, o.get_x() + o.get_width() / 2, o.get_y() + o.get_height() / 2);
}

void clickSlider(GameHarness& game, const kite::KtSlider& slider, double place) {
    const kite::KtRect& track = *slider.bounds();
    clickAt(game, track.x + place * track.width, track.y + track.height / 2);
}

// Pages the creator's menus with "<" and ">" until the menu shows.
bool showMenu(GameHarness& game, creator::QuorletCreatorState& creator, int menu) {
    for (int tries = 0; creator.activeMenuIndex != menu && tries < 8; ++tries) {
        if (!game.clickText(creator.activeMenuIndex < menu ? ">" : "<")) return false;
        game.step();
    }
    return creator.activeMenuIndex == menu;
}

std::vector<creator::QuorletComponentPtr> placed(const creator::QuorletCreatorState& creator) {
    std::vector<creator::QuorletComponentPtr> parts;
    for (const auto& p : creator.quorletLayer->members)
        if (p) parts.push_back(p);
    return parts;
}

std::string placePart(GameHarness& game, creator::QuorletCreatorState& creator, const Part& part) {
    if (!showMenu(game, creator, part.menu)) return "menu " + std::to_string(part.menu) + " did not show";
    if (part.tint) {
        clickSlider(game, *creator.colourPicker->hue, part.tint->hue);
        clickSlider(game, *creator.colourPicker->sat, part.tint->saturation);
        clickSlider(game, *creator.colourPicker->bri, part.tint->brightness);
    }
    const auto& items = creator.menus[std::size_t(part.menu)]->items;
    if (std::size_t(part.item) >= items.size() || items[std::size_t(part.item)]->locked)
        return "item " + std::to_string(part.item) + " of menu " + std::to_string(part.menu) + " is not open";
    const auto& item = *items[std::size_t(part.item)];
    const double x = item.get_x() + item.size / 2, y = item.get_y() + item.size / 2;
    const std::size_t before = placed(creator).size();
    game.mouseMove(x, y);
    game.step();
    game.drag(x, y, creator.body->get_x() + part.x, creator.body->get_y() + part.y, 12);
    game.step();
    if (placed(creator).size() != before + 1) return "a part of menu " + std::to_string(part.menu) + " was not placed";
    return "";
}

// Makes the design's quorlet from the hub's "Create Quorlet"; with shoot,
// pictures the creator first with the last part selected and turned a little.
std::string makeQuorlet(GameHarness& game, const std::vector<Part>& design,
                        const std::function<void(Shot, GameHarness&)>* shoot) {
    if (!game.clickText("Create Quorlet")) return "no \"Create Quorlet\" on the hub";
    if (!settlesOn<creator::QuorletCreatorState>(game)) return "the creator did not open";
    auto creator = stateOf<creator::QuorletCreatorState>(game);
    game.step(20);
    for (const Part& part : design)
        if (auto failed = placePart(game, *creator, part); !failed.empty()) return failed;

    if (shoot) {
        auto parts = placed(*creator);
        if (parts.empty()) return "no part placed";
        auto last = parts.back();
        const auto& s = *last->sprite;
        clickAt(game, s.get_x() + s.get_width() / 2, s.get_y() + s.get_height() * 0.4);
        if (!last->selected) return "the last part was not selected";
        const auto& turn = *last->rotatePoint;
        const double rx = turn.get_x() + turn.get_width() / 2, ry = turn.get_y() + turn.get_height() / 2;
        game.mouseMove(rx, ry);
        game.step();
        game.drag(rx, ry, rx + 10, ry + 40, 8);
        if (!last->selected || !last->rotatePoint->get_visible()) return "the part lost its selection";
        game.mouseMove(rx + 40, ry + 70);
        game.step(10);
        (*shoot)(Shot::Creator, game);
    }

    if (!game.clickText("Finish")) return "no \"Finish\" in the creator";
    if (!hubReady(game)) return "the hub did not come back after \"Finish\"";
    return "";
}

// From the hub into the mine, through its picture.
std::string enterMine(GameHarness& game) {
    auto hub = stateOf<game::MainState>(game);
    const auto& mine = *hub->areaSpriteLink[2].area;
    clickAt(game, mine.get_x() + mine.get_width() / 2, mine.get_y() + mine.get_height() * 0.6);
    return settlesOn<area::AbstractAreaState>(game) ? "" : "the mine did not open";
}

std::shared_ptr<area::UnlockSubstate> unlockOf(GameHarness& game) {
    auto a = stateOf<area::AbstractAreaState>(game);
    return a ? std::dynamic_pointer_cast<area::UnlockSubstate>(a->subState) : nullptr;
}

} // namespace

const char* fileName(Shot shot) {
    switch (shot) {
    case Shot::Creator: return "creator.png";
    case Shot::Area: return "area.png";
    case Shot::Hub: return "hub.png";
    }
    return "shot.png";
}

std::string savesUnder(const std::string& root) { return root + "/data/Velmora/QuorletBrindory/"; }

void prepareSaves(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // Gems up to the hex (4), parts up to the halo (9), slots for 2, 4 and 6.
    std::ofstream(std::filesystem::path(folder) / "game.json")
        << R"({"maxStats":{"working":9,"cooking":6,"mining":4},"version":1})";
}

harness::GameHarness::Options options(const std::string& folder) {
    harness::GameHarness::Options o;
    o.storageDir = folder;
    return o;
}

std::string play(GameHarness& game, const std::function<void(Shot, GameHarness&)>& shoot) {
    if (!game.runUntilStarted()) return "the game did not start";
    if (!hubReady(game)) return "the hub did not load";
    kite::KtG::random->setSeed(kSeed);

    for (std::size_t i = 0; i < kDesigns.size(); ++i) {
        const bool last = i + 1 == kDesigns.size();
        if (auto failed = makeQuorlet(game, kDesigns[i], last ? &shoot : nullptr); !failed.empty())
            return "quorlet " + std::to_string(i + 1) + ": " + failed;
    }

    // The mine from 4: the pent, triangle and dimond make 4 again; the hex
    // then passes the star's 6.
    if (auto failed = enterMine(game); !failed.empty()) return failed;
    auto mine = stateOf<area::AbstractAreaState>(game);
    if (mine->options.size() != kDesigns.size()) return "the mine shows " + std::to_string(mine->options.size()) + " cards";
    for (std::size_t card = 0; card < mine->options.size(); ++card) {
        if (card + 1 == mine->options.size()) {
            // The others land and walk a while first.
            game.mouseMove(1500, 300);
            game.step(150);
        }
        clickCentre(game, *mine->options[card]->placeButton);
        game.runUntil([&] { return unlockOf(game) != nullptr; }, 45);
        if (card + 1 < mine->options.size() && unlockOf(game)) return "an unlock before the last card";
    }
    if (!unlockOf(game)) return "the last card unlocked nothing";
    game.mouseMove(1500, 300);
    game.step(20);
    shoot(Shot::Area, game);

    if (!game.clickText("OK")) return "no \"OK\" on the unlock";
    if (!game.runUntil([&] { return !unlockOf(game); }, 30)) return "the unlock did not close";
    if (!game.clickText("Back")) return "no \"Back\" in the mine";
    if (!hubReady(game)) return "the hub did not come back from the mine";

    // The mouse over the mine picture lights its outline.
    auto hub = stateOf<game::MainState>(game);
    const auto& picture = *hub->areaSpriteLink[2].area;
    game.mouseMove(picture.get_x() + picture.get_width() * 0.45, picture.get_y() + picture.get_height() * 0.55);
    game.step(30);
    shoot(Shot::Hub, game);
    return "";
}

} // namespace screenshots
