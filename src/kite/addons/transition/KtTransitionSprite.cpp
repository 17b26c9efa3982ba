/*
 * Runs one tile as a small state machine, driven by update and by the animation's finish callback.
 * start stores the wanted status and restarts the wait; when update has counted up to _delay,
 * onTime hands that status to setStatus, which plays the matching animation. At its end
 * onFinishAnim moves IN on to FULL and OUT on to EMPTY. init has to come first, since it adds the
 * animations that setStatus looks up by name.
 */
#include "kite/addons/transition/KtTransitionSprite.h"

#include "kite/KtG.h"
#include "kite/addons/transition/GraphicTransTile.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

namespace kite {

namespace {

constexpr int32_t kDefaultSize = 32;

// NO_STATUS maps to "empty", so a tile whose first delay runs out before any start shows the empty
// frame.
std::optional<std::string> animationFor(int32_t status) {
    switch (status) {
    case TransitionStatus::IN: return std::string("in");
    case TransitionStatus::OUT: return std::string("out");
    case TransitionStatus::EMPTY:
    case KtTransitionSprite::NO_STATUS: return std::string("empty");
    case TransitionStatus::FULL: return std::string("full");
    default: return std::nullopt;
    }
}

} // namespace

KtGraphicPtr KtTransitionSprite::loadSheet(const TransitionTileAsset& asset) {
    if (auto graphic = std::get_if<KtGraphicPtr>(&asset)) return *graphic;
    if (auto image = std::get_if<KtBitmapDataClass>(&asset)) return KtGraphic::fromClass(*image);
    BitmapFrontEnd& cache = BitmapFrontEnd::engineCache();
    if (auto bitmap = std::get_if<platform::BitmapDataPtr>(&asset))
        return *bitmap ? cache.add(*bitmap) : nullptr;
    // The other three alternatives are ruled out by now, so std::get cannot throw for a wrong
    // type.
    return cache.add(std::get<std::string>(asset));
}

void KtTransitionSprite::init(double x, double y, double delay, const std::optional<TransitionTileAsset>& graphic,
                              int32_t frameWidth, int32_t frameHeight, int32_t frameRate) {
    _newStatus = NO_STATUS;
    status = TransitionStatus::IN;
    _starting = true;
    _finished = false;
    KtSprite::init(x, y);
    KtGraphicPtr sheet;
    if (graphic) {
        sheet = loadSheet(*graphic);
    } else {
        sheet = KtGraphic::fromClass(GraphicTransTileDiamond::bitmapDataClass());
        frameWidth = frameHeight = kDefaultSize;
    }
    if (frameWidth <= 0) frameWidth = kDefaultSize;
    if (frameHeight <= 0) frameHeight = kDefaultSize;
    _delay = delay;
    if (sheet) loadGraphic(sheet, true, frameWidth, frameHeight);
    // With no animations added, setStatus later takes a moving tile straight to its end picture.
    if (!get_graphic()) return;
    get_graphic()->persist = true;
    get_graphic()->set_destroyOnNoUse(false);
    const int32_t n = get_numFrames();
    std::vector<int32_t> growing, shrinking;
    // With 17 frames "in" runs 1 to 15 and "out" 15 to 1; frames 0 and 16 belong to "empty" and
    // "full". Two frames or fewer leave both lists empty.
    for (int32_t i = 1; i <= n - 2; ++i) growing.push_back(i);
    for (int32_t i = n - 2; i >= 1; --i) shrinking.push_back(i);
    animation->add("empty", {0}, 0, false);
    animation->add("in", growing, frameRate, false);
    animation->add("full", {n - 1}, 0, false);
    animation->add("out", shrinking, frameRate, false);
    animation->play("full");
    listenForAnimationEnd();
    status = TransitionStatus::FULL;
}

void KtTransitionSprite::start(int32_t newStatus) {
    _newStatus = newStatus;
    _starting = true;
    // onFinishAnim ignores calls while this is set, so it must be cleared before the next
    // animation. The picture and status stay as they are until the delay has passed.
    _finished = false;
    _count = 0;
}

void KtTransitionSprite::setStatus(int32_t newStatus) {
    if (!animation) return;
    const std::optional<std::string> name = animationFor(newStatus);
    // Sheets too short for an animation have none to play: no warning per tile.
    if (!name) animation->play(std::nullopt);
    else if (animation->getByName(*name)) animation->play(*name);
    listenForAnimationEnd();
    status = newStatus;
    const bool moving = newStatus == TransitionStatus::IN || newStatus == TransitionStatus::OUT;
    // IN and OUT both have names, so the dereference is valid whenever moving is true. The nested
    // call goes only one level deep, as FULL and EMPTY are not moving.
    if (moving && !isPlaying(*name)) {
        _finished = true;
        setStatus(newStatus == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY);
    }
}

void KtTransitionSprite::listenForAnimationEnd() {
    if (!animation) return;
    // The tile holds the animation that holds this callback, so a strong pointer would keep the
    // tile alive for good. shared_from_this needs the tile to be owned by a shared_ptr already.
    std::weak_ptr<KtTransitionSprite> self = std::static_pointer_cast<KtTransitionSprite>(shared_from_this());
    animation->finishCallback = [self](const std::optional<std::string>& ended) {
        if (auto tile = self.lock()) tile->onFinishAnim(ended);
    };
}

// The name is compared because an earlier animation stays current when the wanted one was missing.
bool KtTransitionSprite::isPlaying(const std::string& name) const {
    const auto& current = animation ? animation->_curAnim : nullptr;
    return current && current->name == name && !current->finished;
}

void KtTransitionSprite::onFinishAnim(const std::optional<std::string>&) {
    if (_finished) return;
    // Set before setStatus, which plays the next animation before it changes status; an end
    // reported during that play would otherwise still find IN or OUT here.
    _finished = true;
    if (status == TransitionStatus::IN) setStatus(TransitionStatus::FULL);
    else if (status == TransitionStatus::OUT) setStatus(TransitionStatus::EMPTY);
}

void KtTransitionSprite::onTime() {
    _starting = false;
    _count = 0;
    setStatus(_newStatus);
    _newStatus = NO_STATUS;
}

void KtTransitionSprite::update(double elapsed) {
    KtSprite::update(elapsed);
    if (!_starting) return;
    _count += elapsed;
    // With a delay of 0.1 and steps of 0.04 the count goes 0.04, 0.08, 0.12, and the third update
    // fires.
    if (_count >= _delay) onTime();
}

void KtTransitionSprite::draw() {
    if (get_graphic()) KtSprite::draw();
}

} // namespace kite
