/*
 * Turns the sprite's angle into the index of the nearest pre-turned frame and hands it to the
 * controller. set_angle wraps the angle into 0 to 359 whole degrees, divides by the step and calls
 * set_curIndex only when the index changes.
 */
#include "kite/animation/KtPrerotatedAnimation.h"

#include "kite/KtError.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtNumeric.h"

#include <cmath>

namespace kite {

namespace {

// 360 / 0 has no nearest integer; no rotations then, like a step too wide.
int32_t rotationsFor(double baked) { return baked == 0 ? 0 : roundToInt32(360.0 / baked); }

} // namespace

KtPrerotatedAnimation::KtPrerotatedAnimation(KtAnimationController* parent_, double baked_)
    : KtBaseAnimation(parent_, std::string(NAME)), rotations(rotationsFor(baked_)), baked(baked_) {}

double KtPrerotatedAnimation::set_angle(double value) {
    if (std::isnan(value)) throw KtError("angle must not be NaN");
    int32_t old = curIndex_;
    // fmod keeps the sign of value; an infinite angle gives NaN and so 0.
    int32_t h = floorToInt32(std::fmod(value, 360.0));
    if (h < 0) h += 360;
    // Rounds to the nearest step; the modulo below folds a full turn back to 0. With baked 45 and
    // 8 rotations, 350 gives 8 and so 0, while -90 becomes 270 and gives 6.
    int64_t n = floorToInt32(h / baked + 0.5);
    if (rotations == 0) throw KtError("Mod by 0 Error.");
    n %= rotations;
    if (n != old) set_curIndex(static_cast<int32_t>(n));
    angle_ = value;
    return value;
}

int32_t KtPrerotatedAnimation::set_curIndex(int32_t value) {
    curIndex_ = value;
    // The base class's test would fail here, since _curAnim holds only a KtAnimation.
    if (parent) parent->set_frameIndex(value);
    return value;
}

KtPropertyRef KtPrerotatedAnimation::findProperty(std::string_view name_) {
    using Table = KtPropertyTable<KtPrerotatedAnimation>;
    static const Table table{
        Table::number("angle", &KtPrerotatedAnimation::get_angle, &KtPrerotatedAnimation::set_angle),
        Table::number("rotations", &KtPrerotatedAnimation::rotations),
        Table::number("baked", &KtPrerotatedAnimation::baked),
    };
    if (auto found = table.find(this, name_)) return found;
    return KtBaseAnimation::findProperty(name_);
}

} // namespace kite
