/*
 * Works out the geometry and event flow of a display list node. The renderMatrix of each object is
 * chained along the parent links into concatenatedMatrix, and getBounds, point conversion and
 * shape hit tests use that chain or its inverse. Matrices are not cached, so a changed position or
 * parent shows in the next call, at the cost of a walk to the root. Events follow the same parent
 * links, down to the target and, if they bubble, back up.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// All four corners are needed because rotation can make any of them the extreme one. A 10 by 20
// rectangle at the origin turned by 90 degrees spans x -20 to 0 and y 0 to 10, so its box is 20 by
// 10.
Rectangle transformedBounds(const Rectangle& r, const Matrix& m) {
    Point p[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}),
                  m.transformPoint({r.x, r.bottom()}), m.transformPoint({r.right(), r.bottom()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double degrees) {
    // NaN or infinity would spread through every matrix built from this angle, so the old rotation
    // stays.
    if (!std::isfinite(degrees)) return;
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90 and -190 becomes 170.
    if (r > 180) r -= 360;
    else if (r < -180) r += 360;
    rotation_ = r;
}

Matrix DisplayObject::localMatrix() const {
    Matrix m;
    // Skips the trigonometry for unrotated objects and keeps the two off-diagonal terms exactly
    // zero.
    if (rotation_ == 0) {
        m.setTo(scaleX_, 0, 0, scaleY_, x_, y_);
    } else {
        double rad = rotation_ * std::numbers::pi / 180.0;
        double cs = std::cos(rad), sn = std::sin(rad);
        m.setTo(cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_);
    }
    return m;
}

// Splits the matrix into the fields that localMatrix rebuilds it from. There is no field for skew,
// so a skewed matrix does not come back unchanged.
void DisplayObject::setLocalMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirror image, which is put on scaleY. With a = -1 and d = 1
    // this stores scaleX 1, scaleY -1 and rotation 180, which localMatrix turns back into the same
    // flip.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

Matrix DisplayObject::renderMatrix() const {
    Matrix m = localMatrix();
    if (scrollRect_) {
        // Content moves by -scrollRect.topLeft before the local transform.
        Matrix shift(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
        shift.concat(m);
        return shift;
    }
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = renderMatrix();
    // Parents are applied from the nearest outwards; matrix products do not commute, so the order
    // matters.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->renderMatrix());
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    // alpha_ is kept apart from the colour transform and is folded in here, as it is for each
    // ancestor below.
    ct.alphaMultiplier *= alpha_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        ColorTransform outer = p->colorTransform_;
        outer.alphaMultiplier *= p->alpha_;
        outer.concat(ct);
        ct = outer;
    }
    return ct;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

// An object without content has empty bounds. Subclasses with content override this, and width,
// height, getBounds and the default hitTestLocal follow from it.
Rectangle DisplayObject::localBounds() { return {}; }

Rectangle DisplayObject::getBounds(DisplayObject* target) {
    Rectangle local = localBounds();
    if (!target || target == this) return local;
    // Goes up to the common outer space and back down into the target's, so the target need not be
    // an ancestor but should share the same tree.
    Matrix m = concatenatedMatrix();
    Matrix inv = target->concatenatedMatrix();
    inv.invert();
    m.concat(inv);
    return transformedBounds(local, m);
}

double DisplayObject::width() { return transformedBounds(localBounds(), localMatrix()).width; }
double DisplayObject::height() { return transformedBounds(localBounds(), localMatrix()).height; }

void DisplayObject::setWidth(double w) {
    double local = localBounds().width;
    // Scales from the untransformed width: 50 for content 100 wide gives scaleX 0.5, whatever the
    // scale was before. Content of zero width keeps its scale, since no factor could reach w.
    if (local != 0 && std::isfinite(w)) setScaleX(w / local);
}

void DisplayObject::setHeight(double h) {
    double local = localBounds().height;
    if (local != 0 && std::isfinite(h)) setScaleY(h / local);
}

Point DisplayObject::localToGlobal(const Point& p) { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) {
    Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

double DisplayObject::mouseX() { return stage_ ? globalToLocal(stage_->mousePosition()).x : 0; }
double DisplayObject::mouseY() { return stage_ ? globalToLocal(stage_->mousePosition()).y : 0; }

bool DisplayObject::hitTestLocal(const Point& local) { return localBounds().containsPoint(local); }

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) {
    if (!shapeFlag) return getBounds(root()).contains(x, y);
    Point local = globalToLocal({x, y});
    // The local point already includes the scroll offset, so it compares directly with scrollRect.
    // Only this object's own rectangle is checked, not those of its ancestors.
    if (scrollRect_ && !Rectangle(scrollRect_->x, scrollRect_->y, scrollRect_->width, scrollRect_->height)
                            .containsPoint(local))
        return false;
    return hitTestLocal(local);
}

// Null from here can also mean "not interactive", so containers test such children by shape
// themselves.
InteractiveObject* DisplayObject::hitTestInteractive(const Point&) { return nullptr; }

void DisplayObject::setStageRecursive(Stage* stage) {
    if (stage_ == stage) return;
    bool leaving = stage_ != nullptr;
    // The removal event goes out while stage_ still holds the old stage, and the added event once
    // the new one is set, so listeners can use stage() in both. A direct move between stages sends
    // both.
    if (leaving) {
        Event e(Event::REMOVED_FROM_STAGE);
        dispatchEvent(e);
    }
    stage_ = stage;
    if (stage_) {
        Event e(Event::ADDED_TO_STAGE);
        dispatchEvent(e);
    }
}

bool DisplayObject::dispatchEvent(Event& event) {
    // Keep the path alive while listeners may change the tree.
    std::vector<std::shared_ptr<DisplayObject>> path;
    // The path runs from the nearest parent to the root and is fixed here, so listeners that move
    // objects do not change the route of this event.
    for (DisplayObjectContainer* p = parent_; p; p = p->parent()) path.push_back(p->shared_from_this());
    // Keeps the target alive too. Unlike shared_from_this, this gives null instead of throwing
    // when no shared_ptr owns the object.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();

    event.setTarget(this);
    // Lets an event whose propagation was stopped earlier be dispatched again.
    event.resetPropagation();
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it) {
        event.setCurrentTarget(it->get());
        event.setEventPhase(EventPhase::CAPTURING);
        (*it)->invokeListeners(event, true);
    }
    if (!event.propagationStopped()) {
        event.setCurrentTarget(this);
        event.setEventPhase(EventPhase::AT_TARGET);
        invokeListeners(event, false);
    }
    if (event.bubbles()) {
        for (auto it = path.begin(); it != path.end() && !event.propagationStopped(); ++it) {
            event.setCurrentTarget(it->get());
            event.setEventPhase(EventPhase::BUBBLING);
            (*it)->invokeListeners(event, false);
        }
    }
    event.setCurrentTarget(nullptr);
    // False only when the event is cancelable and a listener prevented its default; stopping
    // propagation does not affect the result.
    return !(event.cancelable() && event.isDefaultPrevented());
}

void DisplayObject::drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                             BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const {
    SoftwareRenderer::drawObject(*this, target, matrix, colorTransform, blendMode, clipRect, smoothing);
}

} // namespace platform
