/*
 * Runs the creator screen, where parts come out of the menus, follow the mouse while held, and are
 * placed or destroyed on release. A held part is a member of the state and a placed one a member
 * of quorletLayer, so pick and drop move parts between the two. Each step runs the base update
 * first, then handles press, release and cursor; justAdded keeps the press that made a part from
 * also picking one. onFinish flattens the body and the placed parts into a new record. onFinish
 * and onCancel share leaving_, so only the first of them switches the state.
 */
#include "game/creator/RowFields.h"
#include "game/creator/QuorletCreatorState.h"

#include "game/AssetKeys.h"
#include "game/ComponentType.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/ComponentMenu.h"
#include "game/creator/GemMenu.h"
#include "game/creator/OtherMenu.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/display/KtBackdrop.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtRandom.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/util/KtSpriteUtil.h"

#include <algorithm>
#include <string>

namespace creator {

namespace {




// Returns a reference, so without a sound front end it needs a null pointer that outlives the
// call. Callers test the result before they use it.
const std::shared_ptr<kite::KtSound>& music() {
    static const std::shared_ptr<kite::KtSound> none;
    return kite::KtG::sound ? kite::KtG::sound->music : none;
}

} // namespace

void QuorletCreatorState::init() {
    workspace.copyFrom(kite::KtRect(0, 0, 0, 0));
    body = nullptr;
    quorletLayer = nullptr;
    gem = nullptr;
    gemStats = game::QuorletStats{};
    justAdded = false;
    heldComponent = nullptr;
    mousePosition.set(0, 0);
    menus.clear();
    activeMenuIndex = 0;
    auto fade = kite::make<kite::TransitionData>(std::string("fade"), 0xFF000000u, game::kScreenFadeSeconds);
    KtTransitionableState::init(fade, fade);
}

// Members are added back to front: placed parts lie under the panel, while a held part, added to
// the state later, is drawn over it.
void QuorletCreatorState::create() {
    const double W = kite::KtG::width, H = kite::KtG::height;
    set_bgColor(0xFFFFFFFF);
    KtTransitionableState::create();

    // The hub's music fades out, then the creator's own fades in.
    if (const auto& playing = music(); playing && playing->get_playing()) {
        // The new track starts at volume 0 when the fade-out ends. The callback runs later, so it
        // checks the sound front end again and fetches the music anew after playMusic.
        playing->fadeOut(game::kScreenFadeSeconds, 0, [](kite::KtTween&) {
            if (!kite::KtG::sound) return;
            kite::KtG::sound->playMusic(game::AssetKeys::MUSIC_CREATOR, 0);
            if (const auto& next = music()) next->fadeIn(game::kScreenFadeSeconds, 0, 1);
        });
    }

    background = kite::make<kite::KtBackdrop>(kite::KtGraphicSource(std::string(game::AssetKeys::CREATE_BG)));
    add(background);

    // With W = 1000 and H = 700 this is 500 by 500 pixels at (100, 100): a margin of 100 on each
    // side within the left 70 % of the screen.
    workspace.x = 100;
    workspace.y = 100;
    workspace.width = W * 0.7 - 200;
    workspace.height = H - 200;

    auto outline = kite::make<kite::KtSprite>(100.0, 100.0);
    outline->makeGraphic(kite::roundToInt32(workspace.width), kite::roundToInt32(workspace.height), 0x00000000);
    kite::LineStyleOptions frame;
    frame.thickness = 5;
    frame.color = 0xFFFF0000u;
    kite::KtSpriteUtil::drawRect(outline.get(), 0, 0, outline->get_width(), outline->get_height(), 0x00000000,
                                 &frame);
    add(outline);

    body = kite::make<kite::KtSprite>(0.0, 0.0, std::string(game::AssetKeys::QUORLET_BODY));
    // The body's size is known only once its picture is loaded, so it is made at (0, 0) and
    // centred here. With a workspace 500 high at y = 100 and a body 300 high, y is 250 - 150 + 100
    // = 200.
    body->set_y(workspace.height * 0.5 - 0.5 * body->get_height() + workspace.y);
    body->set_x(workspace.width * 0.5 - 0.5 * body->get_width() + workspace.x);
    // Each channel keeps at least half its strength: a value of 200 ends between 100 and 200.
    double r = kite::KtG::random->float_(0.5, 1);
    double g = kite::KtG::random->float_(0.5, 1);
    double b = kite::KtG::random->float_(0.5, 1);
    body->setColorTransform(r, g, b, 1);
    add(body);

    quorletLayer = kite::make<kite::KtTypedGroup<QuorletComponent>>();
    add(quorletLayer);

    auto panel = kite::make<kite::KtSprite>();
    panel->makeGraphic(kite::roundToInt32(W * 0.3), kite::roundToInt32(H), 0xFF808080u);
    panel->set_x(W - panel->get_width());
    add(panel);

    colourPicker = kite::make<ColorPicker>(0xFFFFFFFFu, panel->get_x() + 20, H - 170, panel->get_width() - 50, 150.0);
    add(colourPicker);

    // The callbacks are stored in members that the state owns, so a strong pointer in them would
    // keep the state alive in a circle. Each locks the weak one and does nothing once the state is
    // gone.
    auto self = std::static_pointer_cast<QuorletCreatorState>(shared_from_this());
    std::weak_ptr<QuorletCreatorState> weak = self;
    auto forward = [weak] {
        if (auto s = weak.lock()) s->onMenuForward();
    };
    auto back = [weak] {
        if (auto s = weak.lock()) s->onMenuBack();
    };
    auto addPart = [weak](const platform::Json::Value& row, double x, double y) {
        if (auto s = weak.lock()) s->onAddComponent(row, x, y);
    };
    auto addGem = [weak](const platform::Json::Value& row, double x, double y) {
        if (auto s = weak.lock()) s->onAddGem(row, x, y);
    };

    // The first menu has no back action. It is also the only one not killed here, which matches
    // activeMenuIndex 0.
    auto gemMenu = kite::make<GemMenu>(nullptr, forward, addGem, panel->get_x(), panel->get_width());
    add(gemMenu);
    menus.push_back(gemMenu);
    // update copies the picker's colour into the active menu, so the picker must start from the
    // menu's colour or it would overwrite it with white.
    colourPicker->set_colour(gemMenu->componentColour);

    for (game::ComponentType type : {game::ComponentType::EYE, game::ComponentType::MOUTH, game::ComponentType::OTHER}) {
        // OTHER is the last menu, so its forward action is empty.
        ComponentMenu::Action next = type == game::ComponentType::OTHER ? ComponentMenu::Action() : forward;
        auto menu = kite::make<OtherMenu>(type, back, next, addPart, panel->get_x(), panel->get_width());
        menu->kill();
        add(menu);
        menus.push_back(menu);
    }

    auto finish = kite::make<ui::Button>(std::string("Finish"), ui::ButtonType::LARGE, [weak] {
        if (auto s = weak.lock()) s->onFinish();
    });
    // 0.35 of the width is the middle of the 70 % to the left of the panel.
    finish->setPosition(W * 0.35 - 0.5 * finish->get_width(), H * 0.85);
    add(finish);

    auto cancel = kite::make<ui::Button>(std::string("Cancel"), ui::ButtonType::SMALL, [weak] {
        if (auto s = weak.lock()) s->onCancel();
    });
    cancel->setMode(false);
    cancel->setPosition(20, 20);
    add(cancel);
}

// Returns a copy in member order without empty slots. Without a layer, as before create or after
// destroy, the list is empty.
std::vector<QuorletComponentPtr> QuorletCreatorState::placedParts() const {
    std::vector<QuorletComponentPtr> parts;
    if (!quorletLayer) return parts;
    for (const auto& part : quorletLayer->members)
        if (part) parts.push_back(part);
    return parts;
}

void QuorletCreatorState::deselectAll() {
    for (const auto& part : placedParts()) part->setSelected(false);
}

void QuorletCreatorState::update(double elapsed) {
    game::QuorletGame::cursorGrab = heldComponent != nullptr;
    // The menus' callbacks run in here, so a part made by this step's press is already held when
    // the press is looked at below.
    KtTransitionableState::update(elapsed);

    const auto& mouse = kite::KtG::get_mouse();
    if (!mouse) return;
    mouse->getPosition(&mousePosition);
    // The backdrop shifts against the mouse by a fifth: at x = 500 it stands at -100. The clamp
    // stops it at 0 and at -0.2 times the screen width when the pointer is outside.
    background->set_x(-0.2 * std::clamp(mousePosition.get_x(), 0.0, static_cast<double>(kite::KtG::width)));

    // pick begins by clearing heldComponent, so without the justAdded test a part just taken from
    // a menu would be let go at once.
    if (mouse->get_justPressed() && !justAdded) pick();
    if (mouse->get_justReleased() && heldComponent) drop();
    if (!mouse->get_pressed()) {
        for (const auto& part : placedParts())
            if (part->overlapsPoint(&mousePosition)) game::QuorletGame::cursorGrab = true;
    }

    // The chosen colour is kept in the menu on show, where switchMenu finds it when the player
    // comes back.
    if (activeMenuIndex >= 0 && activeMenuIndex < static_cast<int32_t>(menus.size()))
        menus[activeMenuIndex]->set_componentColour(colourPicker->get_colour());
    justAdded = false;
}

// Moves the part under the mouse from the layer to the state. A press that hits no part just
// deselects the placed ones.
void QuorletCreatorState::pick() {
    heldComponent = nullptr;
    // Each part is tested before it is deselected, so the handles of the part
    // selected so far still count; the last hit, the top-most, wins.
    for (const auto& part : placedParts()) {
        if (part->overlapsPoint(&mousePosition)) heldComponent = part;
        part->setSelected(false);
    }
    if (!heldComponent) return;
    // Taken out of the layer before it joins the state, so that the two groups do not both update
    // and draw it.
    quorletLayer->remove(heldComponent);
    add(heldComponent);
    heldComponent->setSelected(true, &mousePosition);
}

// Ends the drag. The selection is not touched, so a placed part keeps its handles until the next
// press deselects it.
void QuorletCreatorState::drop() {
    QuorletComponentPtr part = std::exchange(heldComponent, nullptr);
    remove(part);
    if (part->isWithin(&workspace)) {
        quorletLayer->add(part);
        return;
    }
    // A gem thrown away takes its points with it.
    if (part == gem) {
        gem = nullptr;
        gemStats = game::QuorletStats{};
    }
    // The part is in neither group any more, so no group would destroy it later.
    part->destroy();
}

QuorletComponentPtr QuorletCreatorState::holdNewPart(const platform::Json::Value& row, double x, double y) {
    auto part = kite::make<QuorletComponent>(rowText(row, "sprite"), x, y, colourPicker->get_colour());
    // This runs inside the base update, before update refreshes mousePosition. The point of the
    // step before would give the new part a wrong grab offset.
    if (const auto& mouse = kite::KtG::get_mouse()) mouse->getPosition(&mousePosition);
    part->setSelected(true, &mousePosition);
    add(part);
    heldComponent = part;
    justAdded = true;
    return part;
}

void QuorletCreatorState::onAddComponent(const platform::Json::Value& row, double x, double y) {
    deselectAll();
    holdNewPart(row, x, y);
}

void QuorletCreatorState::onAddGem(const platform::Json::Value& row, double x, double y) {
    deselectAll();
    if (gem) {
        quorletLayer->remove(gem);
        // Held (the press came while dragging it): it leaves the state too.
        if (heldComponent == gem) {
            remove(gem);
            heldComponent = nullptr;
        }
        gem->destroy();
    }
    // A field missing from the row reads as 0, so none of these keeps the old gem's value.
    gemStats.cooking = rowInt(row, "cooking");
    gemStats.mining = rowInt(row, "mining");
    gemStats.working = rowInt(row, "working");
    gem = holdNewPart(row, x, y);
}

void QuorletCreatorState::switchMenu(int32_t by) {
    int32_t next = activeMenuIndex + by;
    // A step off either end does nothing: from index 0, by = -1 gives -1 and returns before any
    // menu is killed.
    if (next < 0 || next >= static_cast<int32_t>(menus.size())) return;
    menus[activeMenuIndex]->kill();
    activeMenuIndex = next;
    // The picker must change with the menu, or the next update would copy the previous menu's
    // colour into this one.
    colourPicker->set_colour(menus[activeMenuIndex]->componentColour);
    menus[activeMenuIndex]->revive();
}

void QuorletCreatorState::onMenuBack() { switchMenu(-1); }

void QuorletCreatorState::onMenuForward() { switchMenu(1); }

// Unites the bounds, then stamps the body and the parts in list order. A body of 100 x 100 at
// (200, 200) and an unscaled part of 40 x 40 at (180, 250) give left 180 and a picture of 120 x
// 100; the body is stamped at (20, 0) and the part at (0, 50).
std::shared_ptr<kite::KtSprite> QuorletCreatorState::flatten(kite::KtSprite& body,
                                                             const std::vector<QuorletComponentPtr>& parts) {
    double left = body.get_x(), top = body.get_y();
    double right = left + body.get_width(), bottom = top + body.get_height();
    for (const auto& part : parts) {
        const kite::KtSprite& s = *part->sprite;
        left = std::min(left, s.get_x());
        top = std::min(top, s.get_y());
        right = std::max(right, s.get_x() + s.get_width());
        bottom = std::max(bottom, s.get_y() + s.get_height());
    }
    auto composite = kite::make<kite::KtSprite>();
    composite->makeGraphic(kite::roundToInt32(right - left), kite::roundToInt32(bottom - top), 0x00000000, true);
    int32_t ox = kite::roundToInt32(body.get_x() - left);
    int32_t oy = kite::roundToInt32(body.get_y() - top);
    composite->stamp(&body, ox, oy);
    for (const auto& part : parts) {
        kite::KtSprite& s = *part->sprite;
        // The stamp scales about the origin; this puts the scaled picture's
        // corner where the part shows it.
        int32_t x = kite::roundToInt32(s.get_x() - body.get_x() + (s.scale->get_x() - 1) * s.origin->get_x()) + ox;
        // With a body at y = 200 and a part at y = 250, scale 2 and origin 20, this gives 50 + 20
        // + oy.
        int32_t y = kite::roundToInt32(s.get_y() - body.get_y() + (s.scale->get_y() - 1) * s.origin->get_y()) + oy;
        composite->stamp(&s, x, y);
    }
    return composite;
}

void QuorletCreatorState::onFinish() {
    if (leaving_ || !body) return;
    leaving_ = true;
    auto quorlet = std::make_shared<game::QuorletRecord>();
    quorlet->id = game::QuorletGame::newQuorletId();
    quorlet->location = game::QuorletLocation::NONE;
    quorlet->stats = gemStats;
    quorlet->sprite = flatten(*body, placedParts());
    // Appended before the switch, so the list already holds the quorlet when the next state is
    // made.
    game::QuorletGame::quorletList.push_back(quorlet);
    kite::KtG::switchState(game::newMainState(true));
}

void QuorletCreatorState::onCancel() {
    if (leaving_) return;
    leaving_ = true;
    kite::KtG::switchState(game::newMainState(true));
}

void QuorletCreatorState::startOutro(const std::function<void()>& onOutroComplete) {
    // The screen stops updating while it fades out: it gives the pointer back
    // now, or the hand would stay on the next screen.
    game::QuorletGame::cursorGrab = false;
    KtTransitionableState::startOutro(onOutroComplete);
    // Lasts as long as the screen's fade; finishTransOut then stops the track.
    if (const auto& playing = music()) playing->fadeOut(game::kScreenFadeSeconds, 0);
}

void QuorletCreatorState::finishTransOut() {
    KtTransitionableState::finishTransOut();
    if (const auto& playing = music()) playing->stop();
}

void QuorletCreatorState::destroy() {
    // However the screen is left, the hand goes with its parts.
    game::QuorletGame::cursorGrab = false;
    // The fields are cleared after the base has destroyed the members, so that nothing here
    // reaches a destroyed object.
    KtTransitionableState::destroy();
    body = nullptr;
    quorletLayer = nullptr;
    gem = nullptr;
    heldComponent = nullptr;
    background = nullptr;
    colourPicker = nullptr;
    menus.clear();
}

} // namespace creator

namespace game {

// Callers get a plain KtState and need not know the creator's class.
std::shared_ptr<kite::KtState> newQuorletCreatorState() { return kite::make<creator::QuorletCreatorState>(); }

} // namespace game
