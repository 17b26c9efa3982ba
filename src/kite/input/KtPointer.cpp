/*
 * Converts the pointer's canvas pixels into screen, world and view positions for a camera. Camera
 * values are first copied into a View, so a missing camera needs no special case in the formulas.
 * World positions build on the screen position by adding the scroll, and updatePositions stores
 * both, truncated, for the default camera.
 */
#include "kite/input/KtPointer.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"

namespace kite {

namespace {

// What the pointer math reads of a camera; no camera is a 1:1 view.
struct View {
    double x = 0, y = 0, width = 0, height = 0, zoom = 1, initialZoom = 1;
    double scrollX = 0, scrollY = 0, marginX = 0, marginY = 0;
};

View viewOf(const std::shared_ptr<KtCamera>& given) {
    const std::shared_ptr<KtCamera>& c = given ? given : KtG::camera;
    View v;
    if (!c) return v;
    v.x = c->x;
    v.y = c->y;
    v.width = c->width;
    v.height = c->height;
    v.zoom = c->zoom;
    v.initialZoom = c->initialZoom;
    if (c->scroll) {
        v.scrollX = c->scroll->get_x();
        v.scrollY = c->scroll->get_y();
    }
    v.marginX = c->viewMarginX;
    v.marginY = c->viewMarginY;
    return v;
}

KtPoint* orNew(KtPoint* point) { return point ? point : KtPoint::get(); }

} // namespace

KtPoint& KtPointer::cachedPoint() {
    static KtPoint* point = new KtPoint(0, 0); // lives for the run, like the pools
    return *point;
}

KtPoint* KtPointer::getPosition(KtPoint* point) const { return orNew(point)->set(x, y); }

KtPoint* KtPointer::getScreenPosition(const std::shared_ptr<KtCamera>& camera, KtPoint* point) const {
    View c = viewOf(camera);
    // Zooming beyond initialZoom happens about the camera's centre, hence the half-size term. With
    // width 640, zoom 2, initialZoom 1 and camera x 0, canvas 320 stays (320 + 320) / 2 = 320,
    // while canvas 0 becomes 320 / 2 = 160.
    double px = ((c.zoom - c.initialZoom) * (c.width * 0.5) + (_globalScreenX - c.x)) / c.zoom;
    double py = ((c.zoom - c.initialZoom) * (c.height * 0.5) + (_globalScreenY - c.y)) / c.zoom;
    return orNew(point)->set(px, py);
}

KtPoint* KtPointer::getWorldPosition(const std::shared_ptr<KtCamera>& camera, KtPoint* point) const {
    View c = viewOf(camera);
    KtPoint& screen = cachedPoint();
    getScreenPosition(camera, &screen);
    // The caller's point may be the scratch point itself, since both sums are worked out before
    // set writes to it.
    return orNew(point)->set(c.scrollX + screen.get_x(), c.scrollY + screen.get_y());
}

KtPoint* KtPointer::getPositionInCameraView(const std::shared_ptr<KtCamera>& camera, KtPoint* point) const {
    View c = viewOf(camera);
    return orNew(point)->set((_globalScreenX - c.x) / c.zoom + c.marginX, (_globalScreenY - c.y) / c.zoom + c.marginY);
}

void KtPointer::updatePositions() {
    KtPoint& p = cachedPoint();
    getScreenPosition(nullptr, &p);
    // Must be read out before getWorldPosition, which overwrites the same scratch point. The world
    // position starts again from the unrounded value: screen 1.5 with scroll 0.5 stores screenX 1
    // but x 2.
    screenX = toInt32(p.get_x());
    screenY = toInt32(p.get_y());
    getWorldPosition(nullptr, &p);
    x = toInt32(p.get_x());
    y = toInt32(p.get_y());
}

} // namespace kite
