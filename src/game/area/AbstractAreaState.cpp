/*
 * Runs an area screen: cards for the quorlets that are free or already work here, small walkers
 * for the placed ones, and a title counting the area's points. init comes before create, since
 * create compares each record with locationType. A click on a card changes the shared record,
 * recomputes the game's totals and starts a tween on currentPoints; update shows the count, and
 * onCountEnd opens the unlock overlay when a threshold was passed. Walkers and walls share
 * quorletGroup, where the immovable flag marks the walls.
 */
#include "game/area/AbstractAreaState.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/QuorletOption.h"
#include "game/area/QuorletPicture.h"
#include "game/area/UnlockSubstate.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/text/KtText.h"
#include "kite/tweens/KtTween.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace area {

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr double kWalkerScale = 0.3;
constexpr double kWalkerMargin = 200;

} // namespace

AbstractAreaState::~AbstractAreaState() = default;

void AbstractAreaState::init(game::QuorletLocation location) {
    floorPosition = 0;
    quorletGroup = kite::make<kite::KtTypedGroup<kite::KtBasic>>();
    mousePosition = kite::KtPoint::get(0, 0);
    auto fade = kite::make<kite::TransitionData>("fade", kBlack, game::kScreenFadeSeconds);
    KtTransitionableState::init(fade, fade);
    locationType = location;
    unlockQueue = getUnlockQueue();
}

void AbstractAreaState::create() {
    set_bgColor(kBlack);
    KtTransitionableState::create();

    const double W = kite::KtG::width;
    const double H = kite::KtG::height;

    createBackgroundSprites();
    // Half of the smaller spare width, so that neither layer shows its edge while it shifts: with
    // W 1000 and widths of 1200 and 1400 the halves are 100 and 200, and backDiff is 100.
    backDiff = std::min((backFar->get_width() - W) * 0.5, (backFor->get_width() - W) * 0.5);
    add(backFar);
    add(backMid);
    add(quorletGroup);
    add(backFor);

    // Has to come before the cards: createInteractiveQuorlet stands each walker on floorPosition.
    floorPosition = createWalls(*quorletGroup);

    double x = CARD_LEFT;
    for (const game::QuorletPtr& record : game::QuorletGame::quorletList) {
        if (!record) continue;
        // Quorlets working in another area get no card here, and since x advances only after a
        // card they leave no gap.
        if (record->location != game::QuorletLocation::NONE && record->location != locationType) continue;
        const bool placed = record->location == locationType && record->location != game::QuorletLocation::NONE;
        auto option = makeQuorletOption(x, H - CARD_ROW_FROM_BOTTOM, record, placed);
        add(option);
        options.push_back(option);
        x += CARD_STEP;
        if (placed) {
            auto walker = createInteractiveQuorlet(*record);
            option->interactiveQuorlet = walker;
            quorletGroup->add(walker);
        }
    }

    auto back = kite::make<ui::Button>("Back", ui::ButtonType::LARGE, [this] { onBack(); });
    back->setPosition(50, 50);
    add(back);

    currentPoints = displayPoints = getAreaPoints();
    nextUnlockQty = getNextUnlockQty();

    title = kite::make<kite::KtText>();
    title->setFormat(std::string(game::AssetKeys::FONT), 70, 0xFFFFFFFF, std::string("center"),
                     kite::KtTextBorderStyle::OUTLINE, kBlack);
    title->set_borderSize(3);
    title->set_text(getTitleText(currentPoints, nextUnlockQty));
    title->set_x(W * 0.5 - title->get_width() * 0.5);
    title->set_y(H * 0.1);
    add(title);
}

void AbstractAreaState::update(double elapsed) {
    // Walkers are separated before the base update and pushed out of the walls once more after it,
    // in case the update moved them in.
    collideWalkers();
    KtTransitionableState::update(elapsed);
    settleOnWalls();

    const int32_t shown = static_cast<int32_t>(std::floor(currentPoints + 0.5));
    if (shown != displayPoints && title) {
        displayPoints = shown;
        title->set_text(getTitleText(shown, nextUnlockQty));
    }

    if (!backFar || !backFor || !kite::KtG::get_mouse() || !mousePosition) return;
    kite::KtG::get_mouse()->getPosition(mousePosition);
    // The layers shift in opposite directions. With backDiff 100 and the mouse a quarter of the
    // way across, backFar stands at -75 and backFor at -25; the clamps hold for a mouse outside
    // the stage.
    const double f = mousePosition->get_x() / kite::KtG::width;
    // Lower bound first, then the upper bound 0.
    backFar->set_x(std::min(std::max(f * backDiff - backDiff, -backDiff), 0.0));
    backFor->set_x(std::min(std::max(-f * backDiff, -backDiff), 0.0));
}

bool AbstractAreaState::separateWalkers(kite::KtObject& a, kite::KtObject& b) {
    // Pairs with a wall are left to settleOnWalls.
    if (a.get_immovable() || b.get_immovable()) return false;
    const bool x = kite::KtObject::separateX(a, b);
    // One that stands gives way to none from above: the one on top stops on it.
    const bool aStands = (a.touching & kite::KtObject::DOWN) != 0;
    const bool bStands = (b.touching & kite::KtObject::DOWN) != 0;
    kite::KtObject* held = aStands == bStands ? nullptr : aStands ? &a : &b;
    // Immovable for the vertical step only, so that the other walker alone is moved. If both stand
    // or neither does, held is null and neither is favoured.
    if (held) held->set_immovable(true);
    const bool y = kite::KtObject::separateY(a, b);
    // The flag must be cleared again, or settleOnWalls would take this walker for a wall.
    if (held) held->set_immovable(false);
    return x || y;
}

void AbstractAreaState::collideWalkers() {
    if (!quorletGroup) return;
    struct Start {
        kite::KtSprite* walker;
        double x, y, lastX, lastY;
    };
    std::vector<Start> starts;
    for (const auto& member : quorletGroup->members)
        if (auto* w = dynamic_cast<InteractiveQuorlet*>(member.get()); w && w->spr && w->spr->last)
            starts.push_back({w->spr.get(), w->spr->get_x(), w->spr->get_y(), 0, 0});
    kite::KtG::overlap(quorletGroup, nullptr, nullptr, &separateWalkers);
    // The walls see the pushes as the walkers' moves: a separation judges by
    // the move which side was hit and how deep it may go.
    for (Start& s : starts) {
        s.lastX = s.walker->last->get_x();
        s.lastY = s.walker->last->get_y();
        // A walker pushed from x 100 to 108 now has 100 as its last position, so the wall test
        // sees a move of 8 to the right.
        s.walker->last->set(s.x, s.y);
    }
    settleOnWalls();
    // The borrowed start positions must not outlast this pass, so the walkers get their own last
    // positions back.
    for (const Start& s : starts) s.walker->last->set(s.lastX, s.lastY);
}

void AbstractAreaState::settleOnWalls() {
    if (!quorletGroup) return;
    // Only pairs of a wall and a walker, with exactly one side immovable, are separated; two
    // walkers or two walls are passed over.
    kite::KtG::overlap(quorletGroup, nullptr, nullptr, [](kite::KtObject& a, kite::KtObject& b) {
        return a.get_immovable() != b.get_immovable() && kite::KtObject::separate(a, b);
    });
}

void AbstractAreaState::onQuorletOption(QuorletOption& option) {
    if (leaving_ || !option.quorlet) return;
    game::QuorletRecord& record = *option.quorlet;
    if (option.placed) {
        // The record is the model's own, so this changes the game's data at once; calculateStats
        // has to follow to bring the totals into line.
        record.location = game::QuorletLocation::NONE;
        option.set_placed(false);
        game::QuorletGame::calculateStats();
        // Killed but kept in the option, so that placing the quorlet again revives this walker
        // instead of making a second one.
        if (option.interactiveQuorlet) option.interactiveQuorlet->kill();
    } else {
        record.location = locationType;
        option.set_placed(true);
        game::QuorletGame::calculateStats();
        if (option.interactiveQuorlet) {
            option.interactiveQuorlet->revive();
        } else {
            option.interactiveQuorlet = createInteractiveQuorlet(record);
            quorletGroup->add(option.interactiveQuorlet);
        }
    }

    std::weak_ptr<AbstractAreaState> self = std::static_pointer_cast<AbstractAreaState>(shared_from_this());
    kite::TweenOptions options;
    options.onComplete = [self](kite::KtTween&) {
        if (auto state = self.lock()) state->onCountEnd();
    };
    kite::KtTween::tween(shared_from_this(), {{"currentPoints", static_cast<double>(getAreaPoints())}}, COUNT_SECONDS,
                         std::move(options));
}

void AbstractAreaState::onCountEnd() {
    // With thresholds 2, 5 and 9 and a best of 4, the next is 5. When the best rises to 6, n is 9,
    // the overlay shows what 5 unlocks, and the title then names 9.
    const int32_t n = getNextUnlockQty();
    // The unlock would take the place of the fade out, and the switch would
    // never come; what it unlocked stays unlocked all the same.
    if (n != nextUnlockQty && !leaving_) showUnlock(nextUnlockQty);
    nextUnlockQty = n;
    if (title) title->set_text(getTitleText(currentPoints, nextUnlockQty));
}

std::shared_ptr<QuorletOption> AbstractAreaState::makeQuorletOption(double x, double y, const game::QuorletPtr& entry,
                                                                    bool placed) {
    return kite::make<QuorletOption>(x, y, entry, placed, [this](QuorletOption& option) { onQuorletOption(option); });
}

double AbstractAreaState::createWalls(kite::KtTypedGroup<kite::KtBasic>&) { return 0; }

std::string AbstractAreaState::getTitleText(int32_t, int32_t) { return "0"; }

std::shared_ptr<InteractiveQuorlet> AbstractAreaState::createInteractiveQuorlet(const game::QuorletRecord& entry) {
    auto copy = copyPicture(entry);
    copy->scale->set(kWalkerScale, kWalkerScale);
    copy->updateHitbox();
    const double W = kite::KtG::width;
    // The margin is kept on both sides: a walker 100 wide on a stage 2000 wide gets an x from 200
    // to 1700.
    copy->set_x(kite::KtG::random->float_(kWalkerMargin, W - copy->get_width() - kWalkerMargin));
    copy->set_y(floorPosition - copy->get_height());
    copy->last->set(copy->get_x(), copy->get_y());
    return kite::make<InteractiveQuorlet>(copy);
}

int32_t AbstractAreaState::getNextUnlockQty() {
    const int32_t best = getAreaMaxPoints();
    for (int32_t threshold : unlockQueue)
        if (threshold > best) return threshold;
    // Everything is unlocked; pointsTitle leaves the hint out for such a value.
    return -1;
}

void AbstractAreaState::showUnlock(int32_t qty) {
    openSubState(kite::make<UnlockSubstate>(game::QuorletGame::getUnlockItem(locationType, qty)));
}

void AbstractAreaState::onBack() {
    // A second click while the screen fades out must not start a second switch.
    if (leaving_) return;
    leaving_ = true;
    kite::KtG::switchState(game::newMainState(true));
}

void AbstractAreaState::destroy() {
    KtTransitionableState::destroy();
    if (mousePosition) mousePosition->put();
    mousePosition = nullptr;
    quorletGroup = nullptr;
    options.clear();
    title = nullptr;
    backFar = backMid = backFor = nullptr;
}

kite::KtPropertyRef AbstractAreaState::findProperty(std::string_view name) {
    using Table = kite::KtPropertyTable<AbstractAreaState>;
    // One table serves every instance, which is why find also takes this; names it lacks go to the
    // base class.
    static const Table table{Table::number("currentPoints", &AbstractAreaState::currentPoints)};
    if (auto found = table.find(this, name)) return found;
    return KtTransitionableState::findProperty(name);
}

std::shared_ptr<kite::KtSprite> AbstractAreaState::addWall(kite::KtTypedGroup<kite::KtBasic>& group, double x,
                                                           double y, int32_t width, int32_t height) {
    auto wall = kite::make<kite::KtSprite>(0.0, 0.0);
    wall->makeGraphic(width, height, 0x00000000);
    wall->setPosition(x, y);
    // Placed, not moved: the first collision must not see it sweep down from (0, 0).
    wall->last->set(x, y);
    wall->set_immovable(true);
    // Fully transparent: drawing it would only cost fill.
    wall->set_visible(false);
    group.add(wall);
    return wall;
}

std::shared_ptr<kite::KtSprite> AbstractAreaState::makeLayer(const char* image) {
    return kite::make<kite::KtSprite>(0.0, 0.0, std::string(image));
}

std::string AbstractAreaState::pointsTitle(const std::string& prefix, int32_t points, int32_t next) {
    // The arguments "Gems: ", 3 and 5 give "Gems: 3 (next unlock at 5)"; with a next of -1 or 0
    // only "Gems: 3" remains.
    std::string text = prefix + std::to_string(points);
    if (next > 0) text += " (next unlock at " + std::to_string(next) + ")";
    return text;
}

} // namespace area
