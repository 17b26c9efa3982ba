/*
 * Makes a group of sprites behave like one sprite by turning each change of the group into setter
 * calls on its members. A setter first compares the new value with the stored one, passes the
 * difference, ratio or plain value through transformChildren, and then lets KtSprite store it, so
 * the old value must still be in place while the members change. _skipTransformChildren cuts that
 * path when the members are handled separately. Size is measured from the members on demand, and
 * clip rectangles handed to members are tracked so that they can return to the pool.
 */
#include "kite/group/KtSpriteGroupBase.h"

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"

#include <cmath>
#include <limits>

namespace kite {

namespace {

// NaN on either side counts as a change.
bool differs(double a, double b) { return !(a == b); }

} // namespace

KtSpriteGroupBase::~KtSpriteGroupBase() = default;

// ---- initialisation and destruction ----

// Replaces the object's and the sprite's set-up: no previous position, no
// animation, no drawing scratch; the four points report to the members.
void KtSpriteGroupBase::initVars() {
    // resolveGroup() and memberExtent() recognise a sprite group by this type.
    kiteType = TYPE_SPRITE_GROUP;
    offsetPoint_ = std::make_unique<KtCallbackPoint>([this](KtPoint* p) { offsetCallback(p); });
    originPoint_ = std::make_unique<KtCallbackPoint>([this](KtPoint* p) { originCallback(p); });
    scalePoint_ = std::make_unique<KtCallbackPoint>([this](KtPoint* p) { scaleCallback(p); });
    scrollFactorPoint_ = std::make_unique<KtCallbackPoint>([this](KtPoint* p) { scrollFactorCallback(p); });
    // The base pointers must be set before the set() calls below. Those calls may already run the
    // callbacks, and transformChildren drops the change when there is no member group.
    offset = offsetPoint_.get();
    origin = originPoint_.get();
    scale = scalePoint_.get();
    scrollFactor = scrollFactorPoint_.get();
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    velocity = KtPoint::get(0, 0);
    acceleration = KtPoint::get(0, 0);
    drag = KtPoint::get(0, 0);
    maxVelocity = KtPoint::get(10000, 10000);
}

void KtSpriteGroupBase::destroy() {
    offset = KtDestroyUtil::destroy(offset);
    origin = KtDestroyUtil::destroy(origin);
    scale = KtDestroyUtil::destroy(scale);
    scrollFactor = KtDestroyUtil::destroy(scrollFactor);
    // Rectangles handed to members that go down with the group.
    std::vector<KtRect*> held;
    // The rectangles are collected first because the members cannot be reached once the group is
    // released. They go back to the pool only after that, when the members no longer need them.
    for (std::size_t i = 0; hasGroup() && i < spriteCount(); ++i) {
        std::shared_ptr<KtSprite> member = spriteAt(i);
        if (member && givenClipRects_.count(member->get_clipRect())) held.push_back(member->get_clipRect());
    }
    releaseGroup();
    for (KtRect* rect : held) {
        // A rectangle listed twice is put back once, since the second erase finds nothing.
        if (givenClipRects_.erase(rect)) rect->put();
    }
    KtSprite::destroy();
}

// ---- passing on ----

void KtSpriteGroupBase::multiTransformChildren(const std::vector<FloatTransform>& functions,
                                               const std::vector<double>& values) {
    // With fewer values than functions nothing is applied, as values[j] would be read past its
    // end. Surplus values are ignored.
    if (_skipTransformChildren || !hasGroup() || functions.size() > values.size()) return;
    for (std::size_t i = 0; i < spriteCount(); ++i) {
        std::shared_ptr<KtSprite> member = spriteAt(i);
        if (!member || !member->get_exists()) continue;
        for (std::size_t j = 0; j < functions.size(); ++j) (this->*functions[j])(*member, values[j]);
    }
}

void KtSpriteGroupBase::xTransform(KtSprite& s, double dx) { s.set_x(s.get_x() + dx); }
void KtSpriteGroupBase::yTransform(KtSprite& s, double dy) { s.set_y(s.get_y() + dy); }
void KtSpriteGroupBase::angleTransform(KtSprite& s, double angle) { s.set_angle(angle + s.get_angle()); }

// A member at 0 cannot be scaled up from nothing: it gets the inverse factor.
void KtSpriteGroupBase::alphaTransform(KtSprite& s, double factor) {
    // With factor 0.25 a member at 0 is handed 1 / 0.25 = 4, while one at 0.8 gets 0.2. Factor 0
    // takes the other branch, because 1 / 0 would pass on infinity.
    if (s.get_alpha() == 0 && factor != 0) s.set_alpha(1 / factor);
    else s.set_alpha(s.get_alpha() * factor);
}

void KtSpriteGroupBase::directAlphaTransform(KtSprite& s, double alpha) { s.set_alpha(alpha); }
void KtSpriteGroupBase::flipXTransform(KtSprite& s, bool value) { s.set_flipX(value); }
void KtSpriteGroupBase::flipYTransform(KtSprite& s, bool value) { s.set_flipY(value); }
void KtSpriteGroupBase::movesTransform(KtSprite& s, bool value) { s.set_moves(value); }
void KtSpriteGroupBase::immovableTransform(KtSprite& s, bool value) { s.set_immovable(value); }
void KtSpriteGroupBase::visibleTransform(KtSprite& s, bool value) { s.set_visible(value); }
void KtSpriteGroupBase::activeTransform(KtSprite& s, bool value) { s.set_active(value); }
void KtSpriteGroupBase::aliveTransform(KtSprite& s, bool value) { s.set_alive(value); }
void KtSpriteGroupBase::existsTransform(KtSprite& s, bool value) { s.set_exists(value); }
void KtSpriteGroupBase::camerasTransform(KtSprite& s, const KtCameraListPtr& cameras) { s.set_cameras(cameras); }
void KtSpriteGroupBase::blendTransform(KtSprite& s, const std::optional<platform::BlendMode>& blend) {
    s.set_blend(blend);
}
void KtSpriteGroupBase::gColorTransform(KtSprite& s, uint32_t color) { s.set_color(color); }
void KtSpriteGroupBase::clipRectTransform(KtSprite& s, KtRect* rect) { giveClipRect(s, rect); }

void KtSpriteGroupBase::giveClipRect(KtSprite& s, KtRect* rect) {
    KtRect* old = s.get_clipRect();
    KtRect* mine = nullptr;
    if (rect) {
        // Moves the rectangle from the group's frame into the member's. With the group at x 100,
        // the member at 130 and rect x 10, the copy gets 10 - 130 + 100 = -20, which is the same
        // absolute place, 110.
        mine = KtRect::get(rect->x - s.get_x() + get_x(), rect->y - s.get_y() + get_y(), rect->width, rect->height);
        // Recorded before the member sees it, so that a later call or destroy() can tell it from a
        // rectangle somebody else set.
        givenClipRects_.insert(mine);
    }
    s.set_clipRect(mine);
    // Only a rectangle this group gave, and only once the member let it go.
    if (old && old != s.get_clipRect() && givenClipRects_.erase(old)) old->put();
}

void KtSpriteGroupBase::copyPoint(KtPoint* target, KtPoint* value) {
    // A missing target still gives the value back through putWeak(), but a null value leaves the
    // target as it was.
    if (!value) return;
    if (target) {
        target->set_x(value->get_x());
        target->set_y(value->get_y());
    }
    value->putWeak();
}

void KtSpriteGroupBase::offsetTransform(KtSprite& s, KtPoint* p) { copyPoint(s.offset, p); }
void KtSpriteGroupBase::originTransform(KtSprite& s, KtPoint* p) { copyPoint(s.origin, p); }
void KtSpriteGroupBase::scaleTransform(KtSprite& s, KtPoint* p) { copyPoint(s.scale, p); }
void KtSpriteGroupBase::scrollFactorTransform(KtSprite& s, KtPoint* p) { copyPoint(s.scrollFactor, p); }

// Each callback copies both coordinates, whichever one changed. Setting the group's scale to (2,
// 1) turns a member's (0.5, 3) into (2, 1), so a member's own values do not survive a change of
// the group's point.
void KtSpriteGroupBase::offsetCallback(KtPoint* p) { transformChildren(&KtSpriteGroupBase::offsetTransform, p); }
void KtSpriteGroupBase::originCallback(KtPoint* p) { transformChildren(&KtSpriteGroupBase::originTransform, p); }
void KtSpriteGroupBase::scaleCallback(KtPoint* p) { transformChildren(&KtSpriteGroupBase::scaleTransform, p); }
void KtSpriteGroupBase::scrollFactorCallback(KtPoint* p) {
    transformChildren(&KtSpriteGroupBase::scrollFactorTransform, p);
}

// ---- extents ----

double KtSpriteGroupBase::findMinX() const { return groupLength() == 0 ? get_x() : findMinXHelper(); }
double KtSpriteGroupBase::findMaxX() const { return groupLength() == 0 ? get_x() : findMaxXHelper(); }
double KtSpriteGroupBase::findMinY() const { return groupLength() == 0 ? get_y() : findMinYHelper(); }
double KtSpriteGroupBase::findMaxY() const { return groupLength() == 0 ? get_y() : findMaxYHelper(); }

// The first argument of extent() picks minimum or maximum, the second picks the vertical axis.
double KtSpriteGroupBase::findMinXHelper() const { return extent(true, false); }
double KtSpriteGroupBase::findMaxXHelper() const { return extent(false, false); }
double KtSpriteGroupBase::findMinYHelper() const { return extent(true, true); }
double KtSpriteGroupBase::findMaxYHelper() const { return extent(false, true); }

double KtSpriteGroupBase::memberExtent(const KtSprite& s, bool minimum, bool vertical) const {
    if (s.kiteType == TYPE_SPRITE_GROUP) {
        // A nested group's x is not its left edge, because its members may lie on either side of
        // it. Its own extents are asked for instead, and an empty nested group counts as the
        // single point at its position.
        if (auto* nested = dynamic_cast<const KtSpriteGroupBase*>(&s)) {
            if (vertical) return minimum ? nested->findMinY() : nested->findMaxY();
            return minimum ? nested->findMinX() : nested->findMaxX();
        }
    }
    if (vertical) return minimum ? s.get_y() : s.get_y() + s.get_height();
    return minimum ? s.get_x() : s.get_x() + s.get_width();
}

double KtSpriteGroupBase::extent(bool minimum, bool vertical) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starting from the infinity on the far side lets the first measured member replace it,
    // whatever its sign.
    double running = minimum ? inf : -inf;
    bool measured = false;
    for (std::size_t i = 0; hasGroup() && i < spriteCount(); ++i) {
        std::shared_ptr<KtSprite> member = spriteAt(i);
        if (!member) continue;
        double value = memberExtent(*member, minimum, vertical);
        // A NaN edge is left out before it can mark the group as measured.
        if (std::isnan(value)) continue;
        measured = true;
        if (minimum ? value < running : value > running) running = value;
    }
    // Only free slots (or nothing measurable): measure like an empty group.
    if (!measured) return vertical ? get_y() : get_x();
    return running;
}

double KtSpriteGroupBase::get_width() const {
    if (!hasGroup() || groupLength() == 0) return 0;
    // Members at x 10 with width 20 and x 40 with width 5 give 45 - 10 = 35. If the slots are all
    // free, both helpers return the group's x and the width is 0.
    return findMaxXHelper() - findMinXHelper();
}

double KtSpriteGroupBase::get_height() const {
    if (!hasGroup() || groupLength() == 0) return 0;
    return findMaxYHelper() - findMinYHelper();
}

// Size follows from the members, so the value is handed back without being stored and no member is
// resized.
double KtSpriteGroupBase::set_width(double value) { return value; }
double KtSpriteGroupBase::set_height(double value) { return value; }

// ---- life cycle ----

void KtSpriteGroupBase::kill() {
    // Keeps flag changes made inside KtBasic::kill() from reaching the members as bare flags.
    // killMembers() then calls kill() on each existing member, so that their own overrides run.
    _skipTransformChildren = true;
    KtBasic::kill();
    _skipTransformChildren = false;
    if (hasGroup()) killMembers();
}

void KtSpriteGroupBase::revive() {
    _skipTransformChildren = true;
    KtBasic::revive();
    _skipTransformChildren = false;
    // Runs once the group itself is back, and calls revive() on the members that do not exist.
    if (hasGroup()) reviveMembers();
}

void KtSpriteGroupBase::update(double elapsed) {
    // Members update first, then the group's own motion is applied. KtSprite::update() is not
    // called, and without a velocity point the motion step is left out.
    if (hasGroup()) updateMembers(elapsed);
    if (get_moves() && velocity) updateMotion(elapsed);
}

void KtSpriteGroupBase::draw() {
    if (hasGroup()) drawMembers();
}

// ---- flags and cameras ----

bool KtSpriteGroupBase::set_visible(bool value) {
    // Only a real change is passed on. Showing a group that is already visible leaves a member
    // hidden by itself hidden, while hiding and showing the group makes that member visible too.
    if (get_exists() && value != get_visible()) transformChildren(&KtSpriteGroupBase::visibleTransform, value);
    return KtSprite::set_visible(value);
}

bool KtSpriteGroupBase::set_active(bool value) {
    if (get_exists() && value != get_active()) transformChildren(&KtSpriteGroupBase::activeTransform, value);
    return KtSprite::set_active(value);
}

bool KtSpriteGroupBase::set_exists(bool value) {
    // There is no get_exists() condition here, unlike in set_visible(): a group that does not
    // exist could otherwise never bring its members back through this setter.
    if (value != get_exists()) transformChildren(&KtSpriteGroupBase::existsTransform, value);
    return KtSprite::set_exists(value);
}

bool KtSpriteGroupBase::set_alive(bool value) {
    if (value != get_alive()) transformChildren(&KtSpriteGroupBase::aliveTransform, value);
    return KtSprite::set_alive(value);
}

KtCameraListPtr KtSpriteGroupBase::set_cameras(KtCameraListPtr value) {
    // This compares list pointers, so the same list edited in place does not count as a change.
    // The pass must come before the move below, which empties value.
    if (value != get_cameras()) transformChildren(&KtSpriteGroupBase::camerasTransform, value);
    return KtSprite::set_cameras(std::move(value));
}

// ---- position, angle, motion ----

void KtSpriteGroupBase::setPosition(double x, double y) {
    // Both distances are taken before anything moves. Going from (10, 20) to (15, 18) shifts the
    // members by 5 and -2, and members that do not exist stay where they are.
    double dx = x - get_x();
    double dy = y - get_y();
    multiTransformChildren({&KtSpriteGroupBase::xTransform, &KtSpriteGroupBase::yTransform}, {dx, dy});
    // The members have already moved, so set_x() and set_y() must change only the group, or each
    // distance would be applied twice.
    _skipTransformChildren = true;
    set_x(x);
    set_y(y);
    _skipTransformChildren = false;
}

double KtSpriteGroupBase::set_x(double value) {
    // Members receive the distance, not the position, which keeps the layout: moving the group
    // from 10 to 15 takes a member at 40 to 45. The group's x must therefore be stored last.
    if (get_exists() && differs(value, get_x()))
        transformChildren(&KtSpriteGroupBase::xTransform, value - get_x());
    return KtSprite::set_x(value);
}

double KtSpriteGroupBase::set_y(double value) {
    if (get_exists() && differs(value, get_y()))
        transformChildren(&KtSpriteGroupBase::yTransform, value - get_y());
    return KtSprite::set_y(value);
}

double KtSpriteGroupBase::set_angle(double value) {
    // Turning the group from 0 to 90 takes a member at 15 to 105. Only the members' angles change;
    // they are not moved around the group.
    if (get_exists() && differs(value, get_angle()))
        transformChildren(&KtSpriteGroupBase::angleTransform, value - get_angle());
    return KtSprite::set_angle(value);
}

bool KtSpriteGroupBase::set_moves(bool value) {
    if (get_exists() && value != get_moves()) transformChildren(&KtSpriteGroupBase::movesTransform, value);
    return KtSprite::set_moves(value);
}

bool KtSpriteGroupBase::set_immovable(bool value) {
    if (get_exists() && value != get_immovable()) transformChildren(&KtSpriteGroupBase::immovableTransform, value);
    return KtSprite::set_immovable(value);
}

// ---- hit tests ----

// Every member gets a point of its own: one that gives a weak point back
// after use cannot take it away from the members after it.
template <class Ask>
bool KtSpriteGroupBase::anyMemberAt(KtPoint* point, Ask ask) {
    if (!point) return false;
    bool hit = false;
    KtPoint* own = KtPoint::get(0, 0);
    for (std::size_t i = 0; !hit && hasGroup() && i < spriteCount(); ++i) {
        std::shared_ptr<KtSprite> member = spriteAt(i);
        if (!member || !member->get_exists() || !member->get_visible()) continue;
        // The point is filled again for each member, since the previous one may have changed it
        // while testing.
        own->set(point->get_x(), point->get_y());
        hit = ask(*member, own);
    }
    own->put();
    // The caller's point is given back only here, after its last read. A null point returned
    // earlier, before a pooled point was taken.
    point->putWeak();
    return hit;
}

bool KtSpriteGroupBase::overlapsPoint(KtPoint* point, bool inScreenSpace, KtCamera* camera) {
    return anyMemberAt(point, [&](KtSprite& s, KtPoint* p) { return s.overlapsPoint(p, inScreenSpace, camera); });
}

bool KtSpriteGroupBase::pixelsOverlapPoint(KtPoint* point, int32_t mask, KtCamera* camera) {
    return anyMemberAt(point, [&](KtSprite& s, KtPoint* p) { return s.pixelsOverlapPoint(p, mask, camera); });
}

bool KtSpriteGroupBase::isOnScreen(KtCamera* camera) {
    for (std::size_t i = 0; hasGroup() && i < spriteCount(); ++i) {
        std::shared_ptr<KtSprite> member = spriteAt(i);
        // One showing member on screen is enough; the group's own position and flags play no part.
        if (member && member->get_exists() && member->get_visible() && member->isOnScreen(camera)) return true;
    }
    return false;
}

// ---- a group loads no graphic ----

KtSprite* KtSpriteGroupBase::loadGraphicFromSprite(KtSprite*) { return this; }
KtSprite* KtSpriteGroupBase::loadGraphic(const KtGraphicSource&, bool, int32_t, int32_t, bool, const KtGraphicKey&) {
    return this;
}
KtSprite* KtSpriteGroupBase::makeGraphic(int32_t, int32_t, uint32_t, bool, const KtGraphicKey&) { return this; }

// ---- opacity, tint, blend, clip, flips ----

double KtSpriteGroupBase::set_alpha(double value) {
    // Comparisons keep a NaN as it is.
    if (value < 0) value = 0;
    else if (value > 1) value = 1;
    double current = get_alpha();
    if (get_exists() && differs(value, current)) {
        // From 0 there is no ratio to scale by, so the members take the value itself. Fading a
        // group to 0 and back to 1 therefore leaves them all at 1, whatever their alphas were
        // before.
        if (directAlpha || current == 0) {
            transformChildren(&KtSpriteGroupBase::directAlphaTransform, value);
        } else {
            // Going from 0.5 to 0.25 gives factor 0.5, which takes a member at 0.8 to 0.4. A NaN
            // current fails the comparison and gives factor 0.
            double factor = current > 0 ? value / current : 0;
            transformChildren(&KtSpriteGroupBase::alphaTransform, factor);
        }
    }
    KtSprite::set_alpha(value);
    return get_alpha();
}

uint32_t KtSpriteGroupBase::set_color(uint32_t value) {
    // The colour replaces each member's own tint and is not multiplied with it.
    if (get_exists() && value != get_color()) transformChildren(&KtSpriteGroupBase::gColorTransform, value);
    return KtSprite::set_color(value);
}

std::optional<platform::BlendMode> KtSpriteGroupBase::set_blend(std::optional<platform::BlendMode> value) {
    if (get_exists() && value != get_blend()) transformChildren(&KtSpriteGroupBase::blendTransform, value);
    return KtSprite::set_blend(value);
}

KtRect* KtSpriteGroupBase::set_clipRect(KtRect* rect) {
    // Passed on even when the pointer is unchanged, so setting the same rectangle again renews the
    // copies. That is needed after editing it or moving a single member; moving the whole group
    // keeps the distances the copies depend on.
    if (get_exists()) transformChildren(&KtSpriteGroupBase::clipRectTransform, rect);
    return KtSprite::set_clipRect(rect);
}

bool KtSpriteGroupBase::set_flipX(bool value) {
    // Members take the group's flag as it is, so one that was flipped by itself ends up facing
    // like the rest.
    if (get_exists() && value != get_flipX()) transformChildren(&KtSpriteGroupBase::flipXTransform, value);
    return KtSprite::set_flipX(value);
}

bool KtSpriteGroupBase::set_flipY(bool value) {
    if (get_exists() && value != get_flipY()) transformChildren(&KtSpriteGroupBase::flipYTransform, value);
    return KtSprite::set_flipY(value);
}

} // namespace kite
