#include "kite/animation/KtAnimation.h"

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtRandom.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

int32_t randomPosition(int32_t max) { return KtG::random ? KtG::random->int_(0, max) : 0; }

} // namespace

KtAnimation::KtAnimation(KtAnimationController* parent_, std::optional<std::string> name_,
                         std::vector<int32_t> frames_, double frameRate_, bool looped_, bool flipX_, bool flipY_)
    : KtBaseAnimation(parent_, std::move(name_)), looped(looped_), flipX(flipX_), flipY(flipY_),
      frames(std::move(frames_)) {
    set_frameRate(frameRate_);
}

double KtAnimation::set_frameRate(double value) {
    frameRate_ = value;
    frameDuration = value > 0 ? 1 / value : 0;
    return value;
}

int32_t KtAnimation::numPositions() const {
    return clampInt32(static_cast<int64_t>(frames.size()), 0, kInt32Max);
}

int32_t KtAnimation::frameAt(int32_t position) const {
    return position >= 0 && position < numPositions() ? frames[static_cast<size_t>(position)] : 0;
}

double KtAnimation::getCurrentFrameDuration() const {
    double d = parent ? parent->getFrameDuration(frameAt(curFrame_)) : 0;
    // NaN counts as no duration of its own, like 0.
    return d > 0 ? d : frameDuration;
}

int32_t KtAnimation::set_curFrame(int32_t frame) {
    int32_t max = numPositions() - 1;
    int64_t t = reversed ? int64_t(max) - frame : frame;
    if (t < 0) {
        curFrame_ = randomPosition(max);
    } else if (!looped && t > max) {
        finished = true;
        curFrame_ = reversed ? 0 : max;
    } else {
        curFrame_ = frame;
    }
    set_curIndex(frameAt(curFrame_));
    if (finished) reportFinished();
    return frame;
}

void KtAnimation::reportFinished() {
    if (!parent || !parent->finishCallback) return;
    // Copies: the callback may destroy this animation or replace itself.
    KtAnimationController::FinishCallback call = parent->finishCallback;
    std::optional<std::string> reported = name;
    call(reported);
}

void KtAnimation::play(bool force, bool reversed_, int32_t frame) {
    paused = false;
    if (!force && !finished && reversed_ == reversed) return;
    reversed = reversed_;
    _frameTimer = 0;
    finished = frameDuration == 0;
    int32_t max = numPositions() - 1;
    int32_t target;
    if (frame < 0) {
        target = randomPosition(max);
    } else {
        int32_t f = std::min(frame, max);
        target = reversed ? max - f : f;
    }
    set_curFrame(target);
    if (finished) reportFinished();
}

void KtAnimation::stop() {
    finished = true;
    paused = true;
}

int32_t KtAnimation::nextPosition() const {
    int32_t last = numPositions() - 1;
    // Positions only wrap at the exact ends, so one that has run off the
    // list keeps counting; wrap-around keeps that defined.
    if (reversed) return looped && curFrame_ == loopPoint ? last : wrapInt32(int64_t(curFrame_) - 1);
    return looped && curFrame_ == last ? loopPoint : wrapInt32(int64_t(curFrame_) + 1);
}

void KtAnimation::update(double elapsed) {
    double d = getCurrentFrameDuration();
    if (d == 0 || finished || paused) return;
    double step = elapsed * timeScale;
    // An infinite step would never be used up, and NaN would stick in the timer.
    if (!std::isfinite(step)) return;
    _frameTimer = step + _frameTimer;
    // Positions without a duration are passed in no time. More of them in a
    // row than there are positions means they form a cycle that would never
    // use up the timer: the animation rests where it is.
    int64_t untimedRun = 0;
    while (_frameTimer > d && !finished && parent) {
        _frameTimer -= d;
        set_curFrame(nextPosition());
        if (finished) break;
        d = getCurrentFrameDuration();
        if (d > 0) {
            untimedRun = 0;
        } else if (++untimedRun > numPositions()) {
            _frameTimer = 0;
            break;
        }
    }
}

void KtAnimation::destroy() {
    frames.clear();
    frames.shrink_to_fit();
    name.reset();
    KtBaseAnimation::destroy();
}

KtPropertyRef KtAnimation::findProperty(std::string_view name_) {
    using Table = KtPropertyTable<KtAnimation>;
    static const Table table{
        Table::number("frameRate", &KtAnimation::get_frameRate, &KtAnimation::set_frameRate),
        Table::number("curFrame", &KtAnimation::get_curFrame, &KtAnimation::set_curFrame),
        Table::number("frameDuration", &KtAnimation::frameDuration),
        Table::number("loopPoint", &KtAnimation::loopPoint),
        Table::number("timeScale", &KtAnimation::timeScale),
        Table::other("finished"),
        Table::other("paused"),
        Table::other("looped"),
        Table::other("reversed"),
        Table::other("flipX"),
        Table::other("flipY"),
        Table::other("frames"),
    };
    if (auto found = table.find(this, name_)) return found;
    return KtBaseAnimation::findProperty(name_);
}

} // namespace kite
