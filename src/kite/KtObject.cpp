/*
 * Moves a rectangular object and pushes overlapping pairs of them apart. Each update saves the
 * position in last and then applies path and velocity, so the difference between position and last
 * is the motion of that step. The collision code reads this difference to tell which sides met and
 * how deep, so it has to run after both objects were updated and before their next update.
 * Separation goes through the ordinary setters, which keep the quad tree's boxes current while a
 * collision test runs. After destroy, last is null, and update and the overlap tests use that to
 * do nothing.
 */
#include "kite/KtObject.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/math/KtVelocity.h"
#include "kite/path/KtPath.h"
#include "kite/system/KtQuadTree.h"
#include "kite/tile/KtBaseTilemap.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>

namespace kite {

// Copied into each object by initVars, so a change reaches only objects initialised afterwards.
bool KtObject::defaultPixelPerfectPosition = false;

// The position is set before initVars, because initVars copies it into last. In the other order
// the object would seem to have jumped from 0,0 to its place, and a collision would take that as
// motion.
void KtObject::init(double x, double y, double width, double height) {
    _rect = KtRect::get(0, 0, 0, 0);
    _point = KtPoint::get(0, 0);
    KtBasic::init();
    set_x(x);
    set_y(y);
    set_width(width);
    set_height(height);
    initVars();
}

// The point fields start out aimed at storage inside the object, so no pool points are taken for
// them. Speed limits start at 10000 on both axes.
void KtObject::initVars() {
    kiteType = TYPE_OBJECT;
    last = ownPoint(lastPoint_, get_x(), get_y());
    scrollFactor = ownPoint(scrollFactorPoint_, 1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    velocity = ownPoint(velocityPoint_, 0, 0);
    acceleration = ownPoint(accelerationPoint_, 0, 0);
    drag = ownPoint(dragPoint_, 0, 0);
    maxVelocity = ownPoint(maxVelocityPoint_, 10000, 10000);
}

KtPoint* KtObject::ownPoint(KtPoint& own, double x, double y) {
    own.set(x, y);
    return &own;
}

// Only a point that was put in place of the object's own goes back to the pool; pooling the
// embedded one would hand out memory that dies with the object. The null result clears the
// caller's field, which also makes a second release do nothing.
std::nullptr_t KtObject::releasePoint(KtPoint* point, const KtPoint& own) {
    if (point && point != &own) point->put();
    return nullptr;
}

void KtObject::destroy() {
    KtBasic::destroy();
    velocity = releasePoint(velocity, velocityPoint_);
    acceleration = releasePoint(acceleration, accelerationPoint_);
    drag = releasePoint(drag, dragPoint_);
    maxVelocity = releasePoint(maxVelocity, maxVelocityPoint_);
    scrollFactor = releasePoint(scrollFactor, scrollFactorPoint_);
    last = releasePoint(last, lastPoint_);
    _point = KtDestroyUtil::put(_point);
    _rect = KtDestroyUtil::put(_rect);
}

void KtObject::update(double elapsed) {
    // A destroyed object has no points left to move.
    if (!last) return;
    double y = get_y();
    // last must be recorded before the path and the motion run, so that both count as this step's
    // movement in collisions.
    last->set_x(get_x());
    last->set_y(y);
    if (path && path->active) path->update(elapsed);
    if (moves_) updateMotion(elapsed);
    // Collisions after this update fill touching afresh, while wasTouching keeps the previous
    // result. Comparing the two tells a new contact from a lasting one.
    wasTouching = touching;
    touching = NONE;
}

void KtObject::draw() {}

// Half of the velocity change is applied before the move and half after, so the position advances
// by the average velocity. If the speed goes from 0 to 10 in 0.1 s, d is 5, the object moves 5 *
// 0.1 = 0.5, and the speed ends at 10. Under constant acceleration this makes the path independent
// of the step length.
void KtObject::updateMotion(double elapsed) {
    double v = KtVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed);
    double d = 0.5 * (v - angularVelocity);
    angularVelocity += d;
    set_angle(angle_ + angularVelocity * elapsed);
    angularVelocity += d;

    v = KtVelocity::computeVelocity(velocity->get_x(), acceleration->get_x(), drag->get_x(), maxVelocity->get_x(),
                                    elapsed);
    d = 0.5 * (v - velocity->get_x());
    double mid = velocity->set_x(velocity->get_x() + d);
    velocity->set_x(mid + d);
    set_x(get_x() + mid * elapsed);

    v = KtVelocity::computeVelocity(velocity->get_y(), acceleration->get_y(), drag->get_y(), maxVelocity->get_y(),
                                    elapsed);
    d = 0.5 * (v - velocity->get_y());
    mid = velocity->set_y(velocity->get_y() + d);
    velocity->set_y(mid + d);
    set_y(get_y() + mid * elapsed);
}

bool KtObject::overlapsPoint(KtPoint* point, bool inScreenSpace, KtCamera* camera) {
    if (!point) return false;
    if (!inScreenSpace) {
        double px = point->get_x();
        double py = point->get_y();
        // The left and top edges belong to the box, the right and bottom ones do not: x 10 with
        // width 5 covers 10 up to, but not including, 15. Boxes side by side therefore never both
        // claim a point.
        return px >= get_x() && px < get_x() + get_width() && py >= get_y() && py < get_y() + get_height();
    }
    if (!camera) camera = KtG::camera.get();
    if (!camera) {
        point->putWeak();
        return false;
    }
    // The point loses the full scroll, the object only its scrollFactor share. With scroll 100 and
    // factor 0.5, an object at 60 appears at 10 and a point at 112 becomes 12, which is a hit for
    // width 5.
    double xPos = point->get_x() - camera->scroll->get_x();
    double yPos = point->get_y() - camera->scroll->get_y();
    getScreenPosition(_point, camera);
    // The coordinates were copied above, so the point may be given back here; it must not be read
    // after this.
    point->putWeak();
    return xPos >= _point->get_x() && xPos < _point->get_x() + get_width() && yPos >= _point->get_y() &&
           yPos < _point->get_y() + get_height();
}

// Fills and returns the given point; for null it takes one from the pool, which the caller then
// holds. Without a camera or its scroll, the result is the world position.
KtPoint* KtObject::getScreenPosition(KtPoint* point, KtCamera* camera) {
    if (!point) point = KtPoint::get(0, 0);
    if (!camera) camera = KtG::camera.get();
    point->set(get_x(), get_y());
    // Flooring happens before scrolling, so the result can still be fractional: 10.7 becomes 10,
    // and scroll 5 with factor 0.5 gives 7.5. Negative positions go down as well, -0.5 to -1.
    if (pixelPerfectPosition) point->set(std::floor(point->get_x()), std::floor(point->get_y()));
    if (camera && camera->scroll) {
        point->set(point->get_x() - camera->scroll->get_x() * scrollFactor->get_x(),
                   point->get_y() - camera->scroll->get_y() * scrollFactor->get_y());
    }
    return point;
}

KtPoint* KtObject::getPosition(KtPoint* point) {
    if (!point) point = KtPoint::get(0, 0);
    return point->set(get_x(), get_y());
}

KtPoint* KtObject::getMidpoint(KtPoint* point) {
    if (!point) point = KtPoint::get(0, 0);
    return point->set(get_x() + get_width() * 0.5, get_y() + get_height() * 0.5);
}

bool KtObject::isOnScreen(KtCamera* camera) {
    if (!camera) camera = KtG::camera.get();
    if (!camera) return false;
    getScreenPosition(_point, camera);
    // The comparisons are strict, so a box that only touches the edge of the view is off screen:
    // with no margin and a camera width of 320, x 320 is out and so is x -16 with width 16.
    bool onScreen = _point->get_x() + get_width() > camera->viewMarginX &&
                    _point->get_x() < camera->width - camera->viewMarginX &&
                    _point->get_y() + get_height() > camera->viewMarginY &&
                    _point->get_y() < camera->height - camera->viewMarginY;
    _point->putWeak();
    return onScreen;
}

bool KtObject::isPixelPerfectRender(KtCamera* camera) {
    if (!camera) camera = KtG::camera.get();
    // A value set on the object wins even when it is false; the camera decides only when none is
    // set.
    if (pixelPerfectRender) return *pixelPerfectRender;
    return camera && camera->pixelPerfectRender;
}

void KtObject::setPosition(double x, double y) {
    set_x(x);
    set_y(y);
}

// While a collision test runs, moves made by its callbacks reach its boxes.
double KtObject::set_x(double value) {
    // The value is stored before the refresh, because refreshHull is given the object itself and
    // has to find the new position in it.
    x_ = value;
    if (_collisionNodes) KtQuadTree::refreshHull(*this);
    return value;
}
double KtObject::set_y(double value) {
    y_ = value;
    if (_collisionNodes) KtQuadTree::refreshHull(*this);
    return value;
}
double KtObject::set_width(double value) {
    width_ = value;
    if (_collisionNodes) KtQuadTree::refreshHull(*this);
    return value;
}
double KtObject::set_height(double value) {
    height_ = value;
    if (_collisionNodes) KtQuadTree::refreshHull(*this);
    return value;
}
int32_t KtObject::set_allowCollisions(int32_t value) {
    allowCollisions_ = value;
    // Sides and existence change whether the object takes part, not where it is, so only the flags
    // are refreshed and not the hull.
    if (_collisionNodes) KtQuadTree::refreshFlags(*this);
    return value;
}

bool KtObject::set_exists(bool value) {
    // The base class takes the value first, so the refresh below sees the new state of the object.
    KtBasic::set_exists(value);
    if (_collisionNodes) KtQuadTree::refreshFlags(*this);
    return value;
}

double KtObject::set_angle(double value) { return angle_ = value; }
bool KtObject::set_moves(bool value) { return moves_ = value; }
bool KtObject::set_immovable(bool value) { return immovable_ = value; }

KtPropertyRef KtObject::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtObject>;
    // Built on the first call and shared by all objects. Position, size, angle and allowCollisions
    // go through their setters, so a change made by name also refreshes a running collision test;
    // the plain fields are reached directly.
    static const Table table{
        Table::number("x", &KtObject::get_x, &KtObject::set_x),
        Table::number("y", &KtObject::get_y, &KtObject::set_y),
        Table::number("width", &KtObject::get_width, &KtObject::set_width),
        Table::number("height", &KtObject::get_height, &KtObject::set_height),
        Table::number("angle", &KtObject::get_angle, &KtObject::set_angle),
        Table::number("mass", &KtObject::mass),
        Table::number("elasticity", &KtObject::elasticity),
        Table::number("angularVelocity", &KtObject::angularVelocity),
        Table::number("angularAcceleration", &KtObject::angularAcceleration),
        Table::number("angularDrag", &KtObject::angularDrag),
        Table::number("maxAngular", &KtObject::maxAngular),
        Table::number("touching", &KtObject::touching),
        Table::number("wasTouching", &KtObject::wasTouching),
        Table::number("allowCollisions", &KtObject::get_allowCollisions, &KtObject::set_allowCollisions),
        Table::number("collisionXDrag", &KtObject::collisionXDrag),
        Table::number("collisionYDrag", &KtObject::collisionYDrag),
        Table::object("scrollFactor", &KtObject::scrollFactor),
        Table::object("velocity", &KtObject::velocity),
        Table::object("acceleration", &KtObject::acceleration),
        Table::object("drag", &KtObject::drag),
        Table::object("maxVelocity", &KtObject::maxVelocity),
        Table::object("last", &KtObject::last),
        Table::other("moves"),
        Table::other("immovable"),
        Table::other("pixelPerfectPosition"),
        Table::other("pixelPerfectRender"),
        Table::other("path"),
    };
    // This class's names are looked up first; those not found here go on to the base class.
    if (auto found = table.find(this, name)) return found;
    return KtBasic::findProperty(name);
}

// ---- collision response ----

namespace {

bool boxesOverlap(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // Strict comparisons: boxes from 0 to 10 and from 10 to 20 touch but do not overlap, so
    // objects just pushed apart do not collide again.
    return x1 + w1 > x2 && x2 + w2 > x1 && y1 + h1 > y2 && y2 + h2 > y1;
}

// The shared end of computeOverlapX/Y: which side was hit, whether both sides
// allow it, and the touching bits. plusSide faces the growing coordinate.
double resolveOverlap(KtObject& o1, KtObject& o2, double d1, double d2, double plusOverlap, double minusOverlap,
                      bool checkMaxOverlap, int32_t plusSide, int32_t minusSide) {
    // An overlap deeper than both movements plus the bias cannot come from this step's motion
    // alone, so with the check on it is ignored instead of throwing the objects far apart.
    double maxOverlap = std::abs(d1) + std::abs(d2) + KtObject::SEPARATE_BIAS;
    // The relative movement picks the side. If object 1 goes from 0 to 5 with width 10 and object
    // 2 rests at 12, d1 is 5 and d2 is 0, so object 1 is hit on its plus side with an overlap of
    // 15 - 12 = 3. The opposite direction gives a negative overlap.
    if (d1 > d2) {
        // Both objects must allow the sides that meet. An object that allows only UP thus stops
        // what comes down on it and lets through what comes from below. The touching bits are set
        // only after this test.
        if ((checkMaxOverlap && plusOverlap > maxOverlap) || !(o1.get_allowCollisions() & plusSide) ||
            !(o2.get_allowCollisions() & minusSide))
            return 0;
        o1.touching |= plusSide;
        o2.touching |= minusSide;
        return plusOverlap;
    }
    if (d1 < d2) {
        if ((checkMaxOverlap && -minusOverlap > maxOverlap) || !(o1.get_allowCollisions() & minusSide) ||
            !(o2.get_allowCollisions() & plusSide))
            return 0;
        o1.touching |= minusSide;
        o2.touching |= plusSide;
        return minusOverlap;
    }
    return 0;
}

// One axis of a KtObject, so that separateX and separateY share their code.
struct Axis {
    bool horizontal;
    double pos(const KtObject& o) const { return horizontal ? o.get_x() : o.get_y(); }
    double lastPos(const KtObject& o) const { return horizontal ? o.last->get_x() : o.last->get_y(); }
    // Reads last without a check; separateAlong uses it only after a non-zero overlap, which
    // already proves that both objects have one.
    double delta(const KtObject& o) const { return pos(o) - lastPos(o); }
    void setPos(KtObject& o, double v) const { horizontal ? o.set_x(v) : o.set_y(v); }
    double speed(const KtObject& o) const { return horizontal ? o.velocity->get_x() : o.velocity->get_y(); }
    void setSpeed(KtObject& o, double v) const { horizontal ? o.velocity->set_x(v) : o.velocity->set_y(v); }
    Axis other() const { return Axis{!horizontal}; }
    // Carrying across this axis moves the rider along the other one.
    int32_t carryMode(const KtObject& o) const { return horizontal ? o.collisionYDrag : o.collisionXDrag; }
};

bool separateAlong(KtObject& o1, KtObject& o2, Axis axis) {
    // Neither object may give way, so there is nothing to separate, and no touching bits are set.
    if (o1.get_immovable() && o2.get_immovable()) return false;
    // A tilemap is not one box, so it gets this same axis's function as its callback and does the
    // overlap work itself. An object whose kiteType says tilemap but which is no KtBaseTilemap is
    // handled as a plain box.
    KtObject::PairCallback again = axis.horizontal ? &KtObject::separateX : &KtObject::separateY;
    if (o1.kiteType == KtBasic::TYPE_TILEMAP) {
        if (auto* map = dynamic_cast<KtBaseTilemap*>(&o1)) return map->overlapsWithCallback(o2, again, false, nullptr);
    } else if (o2.kiteType == KtBasic::TYPE_TILEMAP) {
        if (auto* map = dynamic_cast<KtBaseTilemap*>(&o2)) return map->overlapsWithCallback(o1, again, true, nullptr);
    }
    // This call also sets the touching bits, so they are set even when both objects end up hardly
    // moved.
    double overlap = axis.horizontal ? KtObject::computeOverlapX(o1, o2) : KtObject::computeOverlapY(o1, o2);
    if (overlap == 0) return false;

    double s1 = axis.speed(o1), s2 = axis.speed(o2);
    double m1 = o1.mass, m2 = o2.mass;
    double e1 = o1.elasticity, e2 = o2.elasticity;
    // Speeds and movements are read before anything is changed: the setPos calls below alter the
    // deltas, and the carrying test at the end needs the original directions.
    double d1 = axis.delta(o1), d2 = axis.delta(o2);

    if (!o1.get_immovable() && !o2.get_immovable()) {
        // Each object gives way by half. The sign holds the direction: an overlap of 4 moves
        // object 1 back by 2 and object 2 on by 2, and -4 does the reverse.
        overlap *= 0.5;
        axis.setPos(o1, axis.pos(o1) - overlap);
        axis.setPos(o2, axis.pos(o2) + overlap);
        double total = m1 + m2;
        // Massless pairs are pushed apart but exchange no momentum.
        if (total != 0) {
            double p = m1 * s1 + m2 * s2;
            // Both results use the speeds from before the hit. With masses 1 and 1 and speeds 10
            // and 0, p is 10: elasticity 0 leaves both at 5, and elasticity 1 gives 0 and 10, so
            // they swap speeds.
            axis.setSpeed(o1, (e1 * m2 * (s2 - s1) + p) / total);
            axis.setSpeed(o2, (e2 * m1 * (s1 - s2) + p) / total);
        }
    } else if (!o1.get_immovable()) {
        axis.setPos(o1, axis.pos(o1) - overlap);
        // The movable object takes the whole overlap and the other's speed, less its own rebound:
        // speed 100 with elasticity 0.5 against a resting object becomes -50, and with elasticity
        // 0 it becomes 0.
        axis.setSpeed(o1, s2 - s1 * e1);
    } else {
        // Only object 1 is immovable here, since the case of two immovable objects returned at the
        // top.
        axis.setPos(o2, axis.pos(o2) + overlap);
        axis.setSpeed(o2, s1 - s2 * e2);
    }

    Axis cross = axis.other();
    // The object that moved further in the plus direction is the rider. After a vertical hit that
    // is the upper one, so when the object below it has moved 3 to the right, the rider is moved 3
    // to the right as well. At most one of the two is carried.
    if (KtObject::allowCollisionDrag(axis.carryMode(o1), o1, o2) && d1 > d2) {
        cross.setPos(o1, cross.pos(o1) + cross.delta(o2));
    } else if (KtObject::allowCollisionDrag(axis.carryMode(o2), o2, o1) && d2 > d1) {
        cross.setPos(o2, cross.pos(o2) + cross.delta(o1));
    }
    return true;
}

} // namespace

// Both axes have to run, so the results are stored first; a direct || would skip Y after a hit on
// X. X goes first because the Y test uses the corrected horizontal place.
bool KtObject::separate(KtObject& object1, KtObject& object2) {
    bool separatedX = separateX(object1, object2);
    bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

bool KtObject::separateX(KtObject& object1, KtObject& object2) { return separateAlong(object1, object2, Axis{true}); }

bool KtObject::separateY(KtObject& object1, KtObject& object2) { return separateAlong(object1, object2, Axis{false}); }

double KtObject::computeOverlapX(KtObject& object1, KtObject& object2, bool checkMaxOverlap) {
    if (!object1.last || !object2.last) return 0;
    double d1 = object1.get_x() - object1.last->get_x();
    double d2 = object2.get_x() - object2.last->get_x();
    // Without relative movement no side can be chosen, so boxes that already overlap and move
    // alike, or stand still, are left as they are.
    if (d1 == d2) return 0;
    double w1 = object1.get_width(), h1 = object1.get_height();
    double w2 = object2.get_width(), h2 = object2.get_height();
    // Each box spans the old and new horizontal extent at the old height.
    if (!boxesOverlap(object1.get_x() - std::max(d1, 0.0), object1.last->get_y(), w1 + std::abs(d1), h1,
                      object2.get_x() - std::max(d2, 0.0), object2.last->get_y(), w2 + std::abs(d2), h2))
        return 0;
    return resolveOverlap(object1, object2, d1, d2, object1.get_x() + w1 - object2.get_x(),
                          object1.get_x() - w2 - object2.get_x(), checkMaxOverlap, RIGHT, LEFT);
}

double KtObject::computeOverlapY(KtObject& object1, KtObject& object2, bool checkMaxOverlap) {
    if (!object1.last || !object2.last) return 0;
    double d1 = object1.get_y() - object1.last->get_y();
    double d2 = object2.get_y() - object2.last->get_y();
    // Equal vertical movement gives no result, as on the other axis: an object falling at the same
    // rate as the one below it is not separated from it.
    if (d1 == d2) return 0;
    double w1 = object1.get_width(), h1 = object1.get_height();
    double w2 = object2.get_width(), h2 = object2.get_height();
    // Vertical sweep at the current horizontal place (after any x separation).
    if (!boxesOverlap(object1.get_x(), object1.get_y() - std::max(d1, 0.0), w1, h1 + std::abs(d1), object2.get_x(),
                      object2.get_y() - std::max(d2, 0.0), w2, h2 + std::abs(d2)))
        return 0;
    return resolveOverlap(object1, object2, d1, d2, object1.get_y() + h1 - object2.get_y(),
                          object1.get_y() - h2 - object2.get_y(), checkMaxOverlap, DOWN, UP);
}

// Tells whether object1 is carried by object2. The carrier must be active and have moves set,
// whatever the mode. HEAVIER needs a strictly greater mass or an immovable carrier, so two movable
// objects of mass 1 do not carry each other. A mode not listed carries nothing.
bool KtObject::allowCollisionDrag(int32_t type, const KtObject& object1, const KtObject& object2) {
    if (!object2.get_active() || !object2.get_moves()) return false;
    switch (type) {
    case KtCollisionDrag::ALWAYS: return true;
    case KtCollisionDrag::IMMOVABLE: return object2.get_immovable();
    case KtCollisionDrag::HEAVIER: return object2.get_immovable() || object2.mass > object1.mass;
    default: return false;
    }
}

} // namespace kite
