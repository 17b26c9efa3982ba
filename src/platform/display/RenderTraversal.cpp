/*
 * Walks a display tree depth first and turns it into draw calls on a RenderSink, a container's own
 * graphics before its children. Each object gets its own RenderContext, copied from its parent's
 * and then extended with matrix, colour, blend and clip, so nothing leaks between siblings.
 * Matrices are built child first, parent after, and map local units to target pixels. An object
 * that is hidden, fully faded or clipped away ends the walk there, along with its subtree.
 */
#include "platform/display/RenderTraversal.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <cmath>

namespace platform {

namespace {

bool integral(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// A raster needs no filtering when it lands pixel for pixel.
bool pixelAligned(const Matrix& m) {
    return std::abs(m.a - 1) < 1e-6 && std::abs(m.d - 1) < 1e-6 && std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 &&
           integral(m.tx) && integral(m.ty);
}

void renderGraphics(const Graphics& g, const RenderContext& ctx, RenderSink& sink) {
    if (g.empty()) return;
    // Lengths of the transformed unit axes, so rotation does not hide the scale: a quarter turn at
    // double size (a = 0, b = 2) still gives sx = 2.
    double sx = std::hypot(ctx.matrix.a, ctx.matrix.b), sy = std::hypot(ctx.matrix.c, ctx.matrix.d);
    for (const GraphicsSegment& s : g.segments()) {
        RenderContext c = ctx;
        if (s.blend) c.blend = *s.blend;
        switch (s.kind) {
        case GraphicsSegment::Kind::SOLID_RECT:
            sink.solidRect(c, s.rect, s.rgb, s.alpha);
            break;
        case GraphicsSegment::Kind::RASTER: {
            if (sx <= 0 || sy <= 0) break;
            GraphicsRasterImage img = g.raster(s, sx, sy);
            if (!img.bitmap) break;
            // Maps raster pixels back to local units, undoing the raster's scale. With scaleX 2 a
            // pixel is 0.5 units wide, and under a matrix with a = 2 the full matrix has a = 1, so
            // at a whole-pixel position it needs no smoothing.
            Matrix place(1 / img.scaleX, 0, 0, 1 / img.scaleY, img.origin.x, img.origin.y);
            Matrix full = place;
            full.concat(ctx.matrix);
            sink.bitmapQuad(c, *img.bitmap, place, !pixelAligned(full));
            break;
        }
        case GraphicsSegment::Kind::SHADER_QUADS:
            sink.shaderQuads(c, *s.shader, *s.quads);
            break;
        case GraphicsSegment::Kind::SHADER_TRIANGLES:
            sink.shaderTriangles(c, *s.shader, *s.triangles);
            break;
        }
    }
}

} // namespace

Rectangle deviceClip(const Rectangle& r, const Matrix& m) {
    Point p[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}),
                  m.transformPoint({r.x, r.bottom()}), m.transformPoint({r.right(), r.bottom()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    // Pixels whose centres lie inside.
    double l = std::round(x0), t = std::round(y0), rr = std::round(x1), b = std::round(y1);
    // Edges at 10.4 and 20.6 round to 10 and 21, giving width 11: pixels 10 to 20, whose centres
    // run from 10.5 to 20.5.
    return Rectangle(l, t, std::max(0.0, rr - l), std::max(0.0, b - t));
}

// A bitmap that snaps sits on whole pixels: ALWAYS, or AUTO when it is drawn
// unrotated, unskewed and at (nearly) its own size. Otherwise a picture at a
// half pixel, sampled to the nearest texel, doubles one row and drops another.
static RenderContext snapped(const RenderContext& ctx, PixelSnapping snapping) {
    if (snapping == PixelSnapping::NEVER) return ctx;
    const Matrix& m = ctx.matrix;
    const bool unscaled = m.b == 0 && m.c == 0 && std::fabs(m.a - 1) <= 0.001 && std::fabs(m.d - 1) <= 0.001;
    if (snapping == PixelSnapping::AUTO && !unscaled) return ctx;
    RenderContext out = ctx;
    // Halves go up on both sides of zero: -2.5 becomes -2, where std::round would give -3. Only
    // the translation changes; a scale such as 1.0005 stays.
    out.matrix.tx = std::floor(m.tx + 0.5);
    out.matrix.ty = std::floor(m.ty + 0.5);
    return out;
}

void renderDisplayObject(const DisplayObject& object, const RenderContext& parent, RenderSink& sink,
                         bool ownTransform) {
    // Without ownTransform a hidden root is still drawn.
    if (ownTransform && !object.visible()) return;
    RenderContext ctx = parent;
    if (ownTransform) {
        ctx.matrix = object.renderMatrix();
        ctx.matrix.concat(parent.matrix);
        ColorTransform own = object.colorTransform();
        own.alphaMultiplier *= object.alpha();
        ctx.color = parent.color;
        ctx.color.concat(own);
        if (object.blendMode() != BlendMode::NORMAL) ctx.blend = object.blendMode();
    } else {
        // The scroll offset still applies without the object's own matrix: a scrollRect at (10,
        // 20) moves that local point to the origin before the parent matrix, and the clip below
        // goes through the same shift.
        Matrix scroll;
        if (object.scrollRect()) scroll.translate(-object.scrollRect()->x, -object.scrollRect()->y);
        scroll.concat(parent.matrix);
        ctx.matrix = scroll;
    }
    // Nothing shows once alpha is gone for good.
    if (ctx.color.alphaMultiplier <= 0 && ctx.color.alphaOffset <= 0) return;
    if (object.scrollRect()) {
        Rectangle clip = deviceClip(*object.scrollRect(), ctx.matrix);
        // Nested clips can only shrink on the way down; an empty one ends the subtree.
        ctx.clip = ctx.clip ? ctx.clip->intersection(clip) : clip;
        if (ctx.clip->isEmpty()) return;
    }

    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        if (bitmap->bitmapData() && !bitmap->bitmapData()->disposed())
            sink.bitmapQuad(snapped(ctx, bitmap->pixelSnapping()), *bitmap->bitmapData(), Matrix(),
                            bitmap->smoothing());
        return;
    }
    Matrix place;
    // Content found here stands in for the whole subtree: the return below skips own graphics and
    // children.
    if (auto content = object.contentBitmapFor(ctx.matrix, place)) {
        if (!content->disposed()) {
            Matrix m = place;
            m.concat(ctx.matrix);
            bool axisAligned = std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && std::abs(m.a - 1) < 1e-9 &&
                               std::abs(m.d - 1) < 1e-9;
            sink.bitmapQuad(ctx, *content, place, !axisAligned);
        }
        return;
    }
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        renderGraphics(shape->graphics(), ctx, sink);
        return;
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) renderGraphics(sprite->graphics(), ctx, sink);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) renderDisplayObject(*child, ctx, sink, true);
    }
}

} // namespace platform
