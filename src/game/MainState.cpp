#include "game/MainState.h"

#include "game/AssetKeys.h"
#include "game/Main.h"
#include "game/MenuSubState.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/effects/chainable/KtOutlineEffect.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "platform/display/BitmapData.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/StorageTrouble.h"

#include <algorithm>
#include <optional>
#include <set>

namespace game {

namespace {

constexpr uint32_t kMainBlack = 0xFF000000;
constexpr uint32_t kMainWhite = 0xFFFFFFFF;
constexpr double kLocationBottom = 930;
// The size of the shipped location pictures. A picture that cannot be read
// leaves its location this area and its count this place all the same, so
// the location can still be entered.
constexpr double kLocationWidth = 460;
constexpr double kLocationHeight = 420;
// The storage notice: its margin from the screen's edges and the menu's
// buttons, its tallest field (over the location pictures' feet at most),
// and its text sizes.
constexpr double kNoticeGap = 20;
constexpr double kNoticeHeight = 200;
constexpr int kNoticeSize = 30;
constexpr int kNoticeMinSize = 16;

std::string countText(std::size_t n) { return std::to_string(n) + " Quorlets"; }

// What a count shows while the stored quorlets could not be listed: the
// model does not know them, so it can not say how many there are.
constexpr const char* kUnknownCount = "? Quorlets";
constexpr const char* kUnknownTotal = "? / ? Quorlets";

// The first row from which the bitmap is opaque down to its bottom.
int opaqueFrom(const platform::BitmapData& bitmap) {
    const uint32_t* pixels = bitmap.pixels();
    const int w = bitmap.width();
    int y = bitmap.height();
    while (y > 0) {
        const uint32_t* row = pixels + static_cast<std::size_t>(y - 1) * w;
        if (!std::all_of(row, row + w, [](uint32_t c) { return (c >> 24) == 0xFF; })) break;
        --y;
    }
    return y;
}

// The sprite shows the picture itself, not nothing or the engine's stand-in.
bool showsPicture(const kite::KtSprite& sprite, const std::string& picture) {
    const auto graphic = sprite.get_graphic();
    return graphic && graphic->get_bitmap() && graphic->assetsKey == picture;
}

} // namespace

MainState::~MainState() = default;

void MainState::initStatics() { musicStarted = false; }

void MainState::init(bool transIn) {
    quorletsLoaded = false;
    areaSpriteLink.clear();
    locationQty.clear();
    mousePosition = kite::KtPoint::get(0, 0);
    auto fade = kite::make<kite::TransitionData>("fade", kMainBlack, kScreenFadeSeconds);
    KtTransitionableState::init(transIn ? fade : nullptr, fade);
}

void MainState::create() {
    set_bgColor(kMainBlack);
    KtTransitionableState::create();
    if (canPlayMusic()) playMusic();

    const double W = kite::KtG::width;
    const double H = kite::KtG::height;

    backFar = kite::make<kite::KtSprite>(0.0, 0.0, std::string(AssetKeys::MAIN_BG_FAR));
    add(backFar);
    backMid = kite::make<kite::KtSprite>(0.0, 0.0, std::string(AssetKeys::MAIN_BG_MID));
    backMid->set_y(H - backMid->get_height());
    add(backMid);

    addLocationSpr(AssetKeys::LOCATION_OFFICE, 0.2, kLocationBottom, [this] { onGotoOffice(); },
                   QuorletLocation::OFFICE);
    addLocationSpr(AssetKeys::LOCATION_KITCHEN, 0.5, kLocationBottom, [this] { onGotoKitchen(); },
                   QuorletLocation::KITCHEN);
    addLocationSpr(AssetKeys::LOCATION_MINE, 0.8, kLocationBottom, [this] { onGotoMine(); },
                   QuorletLocation::MINE);

    // Drawn over the location pictures and their counts.
    backFor = kite::make<kite::KtSprite>(0.0, 0.0, std::string(AssetKeys::MAIN_BG_FRONT));
    backFor->set_y(H - backFor->get_height());
    add(backFor);

    backDiff = (backFar->get_width() - W) * 0.5;
    clipHiddenFar();

    createButton = kite::make<ui::Button>("Create Quorlet", ui::ButtonType::LARGE, [this] { onCreateQuorlet(); });
    createButton->set_x(W - createButton->get_width() - 50);
    createButton->set_y(50);
    createButton->set_visible(false);
    add(createButton);

    // Its y is measured from the top of the screen, not from the button.
    qty = makeCountText(createButton->get_x() - 50, createButton->get_height() + 10, createButton->get_width() + 100);
    add(qty);

    auto menu = kite::make<ui::Button>("Menu", ui::ButtonType::SMALL, [this] { showMenu(); });
    menu->set_x(20);
    menu->set_y(20);
    add(menu);

    auto release = kite::make<ui::Button>("Release", ui::ButtonType::SMALL, [this] { onRelease(); });
    release->setMode(false);
    release->set_x(20);
    release->set_y(H - release->get_height() - 20);
    add(release);

    startLoad();
    showStorageNotice();
}

void MainState::clipHiddenFar() {
    // The far layer only moves sideways, and the middle one is opaque at the
    // bottom across the whole screen: the far rows behind it are never seen,
    // and drawing them costs a third of the far layer's fill.
    if (backMid->get_x() > 0 || backMid->get_x() + backMid->get_width() < kite::KtG::width) return;
    auto graphic = backMid->get_graphic();
    auto bitmap = graphic ? graphic->get_bitmap() : nullptr;
    if (!bitmap || bitmap->width() != backMid->get_width() || bitmap->height() != backMid->get_height()) return;
    const double visible = backMid->get_y() + opaqueFrom(*bitmap) - backFar->get_y();
    if (visible <= 0 || visible >= backFar->get_height()) return;
    farClip_ = kite::KtRect::get(0, 0, backFar->get_width(), visible);
    backFar->set_clipRect(farClip_);
}

void MainState::startLoad() {
    // Quorlets made while the model was not loaded (after a failed load) are
    // kept by the load; they are written at once, not only at the next visit.
    std::set<std::string> madeBeforeLoad;
    if (!QuorletGame::loaded)
        for (const QuorletPtr& q : QuorletGame::quorletList)
            if (q) madeBeforeLoad.insert(q->id);

    std::weak_ptr<MainState> self = std::static_pointer_cast<MainState>(shared_from_this());
    platform::Future<bool> loading = QuorletGame::load();
    loading.onComplete([self, madeBeforeLoad](const bool& result) {
        if (!result) {
            QuorletGame::save();
        } else if (std::any_of(QuorletGame::quorletList.begin(), QuorletGame::quorletList.end(),
                               [&](const QuorletPtr& q) { return q && madeBeforeLoad.count(q->id); })) {
            QuorletGame::save();
        }
        if (auto state = self.lock()) state->onLoaded();
    });
    // The save has said why, in its own line, and writes nothing while it
    // can not list what is stored.
    loading.onError([self](const std::string&) {
        if (auto state = self.lock()) state->onLoaded();
    });
}

std::shared_ptr<kite::KtText> MainState::makeCountText(double x, double y, double fieldWidth) {
    auto text = kite::make<kite::KtText>(x, y, fieldWidth, std::string(LOADING_TEXT));
    text->setFormat(std::string(AssetKeys::FONT), 50, kMainWhite, std::string("center"), kite::KtTextBorderStyle::OUTLINE,
                    kMainBlack);
    text->set_borderSize(3);
    return text;
}

void MainState::addLocationSpr(const std::string& picture, double centreFraction, double bottom,
                               std::function<void()> onClick, QuorletLocation location) {
    auto sprite = kite::make<kite::KtSprite>(0.0, 0.0, picture);
    sprite->set_x(centreFraction * kite::KtG::width - sprite->get_width() * 0.5);
    sprite->set_y(bottom - sprite->get_height());

    auto outline = std::make_shared<kite::KtOutlineEffect>(kite::KtOutlineMode::NORMAL, kMainWhite, 20);
    auto effectSprite = kite::make<kite::KtEffectSprite>(sprite, std::vector<kite::IKtEffectPtr>{outline});
    effectSprite->effectsEnabled = false;
    // Built now, while the screen is being set up, rather than on the first
    // hover, where it would cost the frame.
    if (auto graphic = sprite->get_graphic(); graphic && graphic->get_bitmap())
        outline->apply(graphic->get_bitmap()->clone());
    effectSprite->set_x(sprite->get_x());
    effectSprite->set_y(sprite->get_y());
    add(effectSprite);

    const bool read = showsPicture(*sprite, picture);
    const double width = read ? sprite->get_width() : kLocationWidth;
    const double height = read ? sprite->get_height() : kLocationHeight;
    auto area = kite::make<kite::KtClickArea>(centreFraction * kite::KtG::width - width * 0.5, bottom - height, width,
                                              height, std::move(onClick));
    add(area);
    areaSpriteLink.push_back({area, effectSprite});

    auto count = makeCountText(area->get_x(), area->get_y(), area->get_width());
    add(count);
    locationQty[location] = count;
}

void MainState::onLoaded() {
    quorletsLoaded = true;
    // Not loaded: the stored quorlets could not be listed, so a slot that
    // looks free may be taken. No new quorlet then, and no count.
    if (!QuorletGame::loaded) {
        for (auto& [location, text] : locationQty) text->set_text(kUnknownCount);
        if (qty) qty->set_text(kUnknownTotal);
        return;
    }
    const auto& list = QuorletGame::quorletList;
    if (createButton && static_cast<int64_t>(list.size()) < QuorletGame::quorletSlots) createButton->set_visible(true);
    for (auto& [location, text] : locationQty) {
        auto n = std::count_if(list.begin(), list.end(),
                               [location = location](const QuorletPtr& q) { return q && q->location == location; });
        text->set_text(countText(static_cast<std::size_t>(n)));
    }
    if (qty)
        qty->set_text(std::to_string(list.size()) + " / " + std::to_string(QuorletGame::quorletSlots) + " Quorlets");
}

void MainState::showStorageNotice() {
    const int revision = platform::StorageTrouble::revision();
    if (storageNotice && revision == noticeRevision_) return;
    noticeRevision_ = revision;
    std::optional<std::string> notice = platform::StorageTrouble::notice();
    if (!notice) {
        if (storageNotice) storageNotice->set_visible(false);
        return;
    }
    // Along the bottom, over the front layer, between the places of the
    // menu's large buttons in the corners ("Close", "End Game"), which cover
    // the hub's bottom corners while the menu is open, and clear of the
    // location pictures above.
    const double W = kite::KtG::width;
    const double H = kite::KtG::height;
    const double side = kNoticeGap + kite::make<kite::KtSprite>(0.0, 0.0, std::string(AssetKeys::BUTTON_LARGE))->get_width() +
                        kNoticeGap;
    if (!storageNotice) {
        storageNotice = kite::make<kite::KtText>(side, H, W - 2 * side, *notice);
        add(storageNotice);
    }
    storageNotice->set_visible(true);
    // The largest size at which every line fits the field; where none does,
    // the lines after the first go without their reasons (the log has them).
    const std::string brief = platform::StorageTrouble::notice(true).value_or(*notice);
    const std::string full = *notice;
    for (const std::string* text : {&full, &brief}) {
        bool fits = false;
        for (int size = kNoticeSize; size >= kNoticeMinSize && !fits; size -= 2) {
            storageNotice->setFormat(std::string(AssetKeys::FONT), size, kMainWhite, std::string("center"),
                                     kite::KtTextBorderStyle::OUTLINE, kMainBlack);
            storageNotice->set_borderSize(3);
            storageNotice->set_text(*text);
            fits = storageNotice->get_height() <= kNoticeHeight;
        }
        if (fits) break;
    }
    storageNotice->set_y(H - kNoticeGap - storageNotice->get_height());
}

void MainState::update(double elapsed) {
    KtTransitionableState::update(elapsed);
    showStorageNotice();
    if (!musicStarted && canPlayMusic()) playMusic();

    if (!backFar || !backFor || !kite::KtG::get_mouse()) return;
    kite::KtG::get_mouse()->getPosition(mousePosition);
    const double c = mousePosition->get_x() / kite::KtG::width;
    // Lower bound first, then the upper bound 0.
    backFar->set_x(std::min(std::max(backDiff * c - backDiff, -backDiff), 0.0));
    backFor->set_x(std::min(std::max(-backDiff * c, -backDiff), 0.0));

    for (const AreaSpriteLink& link : areaSpriteLink)
        link.sprite->effectsEnabled = link.area->status != kite::KtClickArea::NORMAL;
}

void MainState::destroy() {
    KtTransitionableState::destroy();
    if (mousePosition) mousePosition->put();
    mousePosition = nullptr;
    if (farClip_) farClip_->put();
    farClip_ = nullptr;
    backFar = backMid = backFor = nullptr;
    createButton = nullptr;
    qty = nullptr;
    storageNotice = nullptr;
    locationQty.clear();
    areaSpriteLink.clear();
}

void MainState::leaveFor(std::shared_ptr<kite::KtState> (*factory)()) {
    // A second click (a double click on a picture, two clicks in the step
    // before the switch) must not start a second switch.
    if (!quorletsLoaded || leaving_) return;
    auto next = factory();
    if (!next) return;
    leaving_ = true;
    kite::KtG::switchState(next);
}

void MainState::onCreateQuorlet() {
    // Only into a free slot of a model that knows its quorlets.
    if (!QuorletGame::loaded || static_cast<int64_t>(QuorletGame::quorletList.size()) >= QuorletGame::quorletSlots)
        return;
    leaveFor(&newQuorletCreatorState);
}
void MainState::onGotoKitchen() { leaveFor(&newKitchenAreaState); }
void MainState::onGotoMine() { leaveFor(&newMineAreaState); }
void MainState::onGotoOffice() { leaveFor(&newOfficeAreaState); }
void MainState::onRelease() { leaveFor(&newReleaseAreaState); }

void MainState::showMenu() {
    // The menu would take the place of the fade out, and the switch would never come.
    if (leaving_) return;
    openSubState(kite::make<MenuSubState>());
}

bool MainState::canPlayMusic() { return Main::canPlayMusic && Main::canPlayMusic->canPlay; }

void MainState::playMusic() {
    auto& sound = kite::KtG::sound;
    if (sound && !(sound->music && sound->music->get_playing())) {
        // Any music that plays counts, not only the hub's.
        sound->playMusic(std::string(AssetKeys::MUSIC_HUB), 0);
        if (sound->music) sound->music->fadeIn(1, 0, 1);
    }
    musicStarted = true;
}

std::shared_ptr<kite::KtState> newMainState(bool transIn) { return kite::make<MainState>(transIn); }

} // namespace game
