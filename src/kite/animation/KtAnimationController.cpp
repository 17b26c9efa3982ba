/*
 * Keeps a sprite's named animations in an insertion-ordered list, advances the current one and
 * turns the index it reports into the frame the sprite shows. A playing animation moves through
 * set_curFrame and set_curIndex back into set_frameIndex, which sets the sprite's frame and runs
 * callback. update drives the current animation or else the prerotated one; with neither it marks
 * itself idle on the sprite, and play or createPrerotated lifts that mark. Callbacks run in the
 * middle of these steps, so methods hold themselves and the animation alive in local shared
 * pointers.
 */
#include "kite/animation/KtAnimationController.h"

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtPrerotatedAnimation.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtStringUtil.h"

namespace kite {

namespace {

} // namespace

// A controller made where an idle one lived must not inherit its skip.
KtAnimationController::KtAnimationController(KtSprite* sprite) : _sprite(sprite) { wake(); }

// Animations that outlive their controller (held elsewhere) must not reach it.
KtAnimationController::~KtAnimationController() { detachAll(); }

// _curAnim is handled apart from the list because an animation replaced by add can still be
// current. A parent other than this is left alone: createPrerotated may have linked the prerotated
// animation to another controller.
void KtAnimationController::detachAll() {
    for (auto& [name, anim] : animations_)
        if (anim && anim->parent == this) anim->parent = nullptr;
    if (_curAnim && _curAnim->parent == this) _curAnim->parent = nullptr;
    if (_prerotated && _prerotated->parent == this) _prerotated->parent = nullptr;
}

// ---- animations by name ----

std::shared_ptr<KtAnimation>* KtAnimationController::slotFor(const std::string& name) {
    // The returned pointer leads into the vector, so it holds only until an entry is added or
    // removed.
    for (auto& [key, anim] : animations_)
        if (key == name) return &anim;
    return nullptr;
}

std::shared_ptr<KtAnimation> KtAnimationController::getByName(const std::string& name) const {
    for (const auto& [key, anim] : animations_)
        if (key == name) return anim;
    return nullptr;
}

std::vector<std::string> KtAnimationController::getNameList() const {
    std::vector<std::string> names;
    names.reserve(animations_.size());
    for (const auto& entry : animations_) names.push_back(entry.first);
    return names;
}

void KtAnimationController::add(const std::string& name, const std::vector<int32_t>& frames, double frameRate,
                                bool looped, bool flipX, bool flipY) {
    int32_t numFrames = _sprite ? _sprite->get_numFrames() : 0;
    // A missing sprite counts as one without frames, so add after destroy ends here with a
    // warning.
    if (numFrames == 0) {
        logWarning("Could not create animation: " + KtStringUtil::quoted(name) + ", this sprite has no frames");
        return;
    }
    std::vector<int32_t> kept;
    kept.reserve(frames.size());
    // Only the upper bound is tested, so negative entries stay: with 4 frames, {0, 3, 4, -1}
    // becomes {0, 3, -1}.
    for (int32_t index : frames)
        if (index < numFrames) kept.push_back(index);
    // Compared before kept is moved into the animation below, after which its size says nothing.
    bool dropped = kept.size() != frames.size();
    if (kept.empty()) {
        logWarning("Could not create animation: " + KtStringUtil::quoted(name) + ", no valid frames were given");
        return;
    }
    auto anim = std::make_shared<KtAnimation>(this, name, std::move(kept), frameRate, looped, flipX, flipY);
    // A replaced animation is not destroyed: it may still be current.
    if (auto* slot = slotFor(name)) *slot = anim;
    else animations_.emplace_back(name, anim);
    if (dropped) logWarning("Could not add frames above " + std::to_string(numFrames - 1) + " to animation: " + KtStringUtil::quoted(name));
}

void KtAnimationController::play(const std::optional<std::string>& animName, bool force, bool reversed,
                                 int32_t frame) {
    // Callbacks run below may drop the sprite's hold on this controller.
    auto self = weak_from_this().lock();
    wake();
    if (!animName) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
    }
    std::shared_ptr<KtAnimation> anim = animName ? getByName(*animName) : nullptr;
    // A null name ends here too, with the current animation already cleared. An unknown name
    // leaves the current one playing.
    if (!anim) {
        logWarning("No animation called " + KtStringUtil::quoted(animName.value_or("null")));
        return;
    }
    bool oldFlipX = false, oldFlipY = false;
    // Replaying the same name skips this block: nothing is stopped and the old flips count as
    // false, so a mirrored animation marks the sprite dirty again.
    if (_curAnim && _curAnim->name != animName) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    // Must come before anim->play: set_curIndex passes the index on only while its animation is
    // current, so the first frame would not be shown otherwise.
    _curAnim = anim;
    anim->play(force, reversed, frame);
    // The local anim keeps the flips readable if a callback cleared the animations, and _sprite is
    // tested because a callback may have destroyed this controller.
    if ((oldFlipX != anim->flipX || oldFlipY != anim->flipY) && _sprite) _sprite->dirty = true;
}

void KtAnimationController::update(double elapsed) {
    if (_curAnim) {
        // Held for the whole step: a callback may clear the animations.
        auto self = weak_from_this().lock();
        std::shared_ptr<KtAnimation> anim = _curAnim;
        // The animation multiplies in its own timeScale as well, so three factors apply: 0.5
        // global, 2 here and 3 there make 0.1 s count as 0.3 s.
        anim->update(KtG::animationTimeScale * timeScale * elapsed);
    } else if (_prerotated && _sprite) {
        auto self = weak_from_this().lock();
        std::shared_ptr<KtPrerotatedAnimation> prerotated = _prerotated;
        prerotated->set_angle(_sprite->get_angle());
    } else if (_sprite && _sprite->animation.get() == this) {
        // Nothing plays: the sprite skips this update until play or
        // createPrerotated gives it work again.
        _sprite->_idleAnimation = this;
    }
}

void KtAnimationController::wake() {
    if (_sprite && _sprite->_idleAnimation == this) _sprite->_idleAnimation = nullptr;
}

// ---- the shown frame ----

int32_t KtAnimationController::set_frameIndex(int32_t frame) {
    // Without frames the old index stays and callback is not run; this also keeps the modulo below
    // from dividing by zero.
    if (!_sprite || !_sprite->get_frames() || _sprite->get_numFrames() <= 0) return frameIndex_;
    auto self = weak_from_this().lock();
    // With 8 frames, 10 shows frame 2, while -3 stays -3, is stored as such and hands the sprite a
    // null frame.
    frame %= _sprite->get_numFrames();
    _sprite->set_frame(frame >= 0 ? _sprite->get_frames()->getByIndex(static_cast<size_t>(frame)) : nullptr);
    frameIndex_ = frame;
    if (callback) {
        // A copy: the callback may replace or clear itself.
        Callback call = callback;
        call(get_name(), _curAnim ? _curAnim->get_curFrame() : frame, frame);
    }
    return frameIndex_;
}

// A result of 0 makes the animation fall back to the duration from its frame rate.
double KtAnimationController::getFrameDuration(int32_t index) const {
    if (!_sprite || !_sprite->get_frames() || index < 0) return 0;
    KtFramePtr frame = _sprite->get_frames()->getByIndex(static_cast<size_t>(index));
    return frame ? frame->duration : 0;
}

std::optional<std::string> KtAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

std::optional<std::string> KtAnimationController::set_name(const std::optional<std::string>& value) {
    // Not forced, so assigning the name of the animation already running forwards only unpauses
    // it.
    play(value);
    return value;
}

// ---- clearing and copying ----

void KtAnimationController::clearAnimations() {
    // Taken out first: a destroyed animation must not be reached through the list.
    auto old = std::move(animations_);
    animations_.clear();
    _curAnim = nullptr;
    // destroy empties each frame list and clears the parent, so an animation still held elsewhere
    // can no longer reach this controller.
    for (auto& [name, anim] : old)
        if (anim) anim->destroy();
}

void KtAnimationController::clearPrerotated() {
    auto old = std::move(_prerotated);
    _prerotated = nullptr;
    if (old) old->destroy();
}

void KtAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void KtAnimationController::createPrerotated(KtAnimationController* controller) {
    wake();
    destroyAnimations();
    if (!controller) controller = this;
    // The step comes from the given controller's sprite, but the angle below from this one's. The
    // step must give at least one rotation: set_angle throws otherwise, when the old animations
    // are already gone.
    double baked = controller->_sprite ? controller->_sprite->bakedRotationAngle : 0;
    _prerotated = std::make_shared<KtPrerotatedAnimation>(controller, baked);
    auto prerotated = _prerotated;
    // A new animation starts at index 0 and reports only changes, so an angle that maps to 0
    // leaves the shown frame as it was.
    prerotated->set_angle(_sprite ? _sprite->get_angle() : 0);
}

KtAnimationController* KtAnimationController::copyFrom(KtAnimationController* controller) {
    destroyAnimations();
    if (!controller) return this;
    // Copies of the source's entries: the source may be this controller.
    auto source = controller->animations_;
    for (const auto& [name, anim] : source) {
        // add filters against this sprite's frame count, so an animation may arrive shortened or
        // not at all. loopPoint and timeScale are not carried over and start at their defaults.
        if (anim) add(name, anim->frames, anim->get_frameRate(), anim->looped, anim->flipX, anim->flipY);
    }
    if (controller->_prerotated) createPrerotated();
    if (controller->_curAnim && controller->_curAnim->name) play(*controller->_curAnim->name);
    // Comes last because play starts at position 0; this brings back the index the source was
    // showing.
    set_frameIndex(controller->frameIndex_);
    return this;
}

void KtAnimationController::destroy() {
    destroyAnimations();
    callback = nullptr;
    _sprite = nullptr;
}

KtPropertyRef KtAnimationController::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtAnimationController>;
    // Built once, on the first call. Writing frameIndex goes through the setter and so changes the
    // shown frame and runs callback, while timeScale is a plain member.
    static const Table table{
        Table::number("frameIndex", &KtAnimationController::get_frameIndex, &KtAnimationController::set_frameIndex),
        Table::number("timeScale", &KtAnimationController::timeScale),
        Table::object("_curAnim", &KtAnimationController::_curAnim),
        Table::other("name"),
        Table::other("callback"),
        Table::other("finishCallback"),
    };
    return table.find(this, name);
}

} // namespace kite
