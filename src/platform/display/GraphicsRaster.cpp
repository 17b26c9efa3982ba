/*
 * Draws the vector part of a Graphics into a bitmap with cairo, and tests points against the same
 * geometry. Both paths run a Replay over the segment's command range; it collects path steps into
 * blocks that share one fill and hands each finished block to a callback. The callback rebuilds
 * cairo paths from those steps, once for the fill and once per line style, so the fill has to come
 * before the strokes that lie on top of it. Bitmap size and position come from a separate pass
 * over the commands, and the cache keeps one image per segment until the command version changes.
 */
#include "platform/display/GraphicsRaster.h"
#include "platform/util/Log.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Half the extent of a gradient before its matrix: linear ones run from x = -819.2 to 819.2,
// radial ones have this radius. A matrix scale of 0.125 thus makes a linear gradient 204.8 local
// units wide.
constexpr double kGradientHalf = 819.2;

// Channel values are 0..1. The two functions undo each other, and their thresholds mark the same
// point: 0.04045 / 12.92 is about 0.0031308.
double srgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double linearToSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// Shift 16 gives red, 8 green and 0 blue; higher bits are ignored. 0xFF8000 with shift 8 gives 128
// / 255, about 0.502.
double channelOf(std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

void addStop(cairo_pattern_t* p, double offset, double r, double g, double b, double a) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(offset, 0.0, 1.0), r, g, b, std::clamp(a, 0.0, 1.0));
}

// Cairo blends stops in sRGB; for linear-light interpolation the span
// between two stops gets extra stops computed in linear light.
void addGradientStops(cairo_pattern_t* p, const GradientFill& g) {
    // 16 steps put 15 extra stops inside a span, since s runs from 1 to 15 and the end colours are
    // added as ordinary stops. Black to white at s = 8 gives linear 0.5, which is stored as about
    // 0.735 in sRGB.
    constexpr int kSteps = 16;
    // The loop is driven by colors, so alphas and ratios must have at least as many entries.
    // Ratios run from 0 to 255.
    for (size_t i = 0; i < g.colors.size(); ++i) {
        double off = g.ratios[i] / 255.0;
        double r = channelOf(g.colors[i], 16), gr = channelOf(g.colors[i], 8), b = channelOf(g.colors[i], 0);
        if (g.interpolation == InterpolationMethod::LINEAR_RGB && i > 0) {
            double prevOff = g.ratios[i - 1] / 255.0;
            double pr = srgbToLinear(channelOf(g.colors[i - 1], 16)), pg = srgbToLinear(channelOf(g.colors[i - 1], 8));
            double pb = srgbToLinear(channelOf(g.colors[i - 1], 0));
            double lr = srgbToLinear(r), lg = srgbToLinear(gr), lb = srgbToLinear(b);
            for (int s = 1; s < kSteps; ++s) {
                // Offset and alpha move evenly with t; only the colour channels take the detour
                // through linear light.
                double t = static_cast<double>(s) / kSteps;
                addStop(p, prevOff + (off - prevOff) * t, linearToSrgb(pr + (lr - pr) * t),
                        linearToSrgb(pg + (lg - pg) * t), linearToSrgb(pb + (lb - pb) * t),
                        g.alphas[i - 1] + (g.alphas[i] - g.alphas[i - 1]) * t);
            }
        }
        addStop(p, off, r, gr, b, g.alphas[i]);
    }
}

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    // Cairo takes the numbers in this order too: x' = a*x + c*y + tx and y' = b*x + d*y + ty.
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// A pattern in local space: its matrix maps local points into pattern space.
void setPatternMatrix(cairo_pattern_t* p, const Matrix& toLocal) {
    cairo_matrix_t c = toCairo(toLocal);
    // The fill's matrix goes from pattern to local space, while cairo wants the opposite, hence
    // the inversion. With scale 2 and tx 10, local x 30 reads pattern x 10. A matrix that can't be
    // inverted, such as one with zero scale, leaves the pattern at its default identity.
    if (cairo_matrix_invert(&c) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(p, &c);
}

// Keeps a cairo surface over a BitmapData alive for one pattern.
struct BitmapSurface {
    cairo_surface_t* surface = nullptr;
    explicit BitmapSurface(const BitmapData& b) {
        // The surface borrows the pixels without copying, so they must stay in place as long as
        // cairo may read them. The const_cast only satisfies cairo's signature: the surface serves
        // as a source and is not drawn on.
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.pixels())), CAIRO_FORMAT_ARGB32, b.width(),
            b.height(), b.width() * 4);
    }
    ~BitmapSurface() { if (surface) cairo_surface_destroy(surface); }
};

// Makes the fill the context's current source. False means there is nothing cairo can paint with;
// drawBlock then skips the fill but still strokes the lines. A pattern is tied to the transform in
// force when it is set, so the context must already be in local space.
bool setFillSource(cairo_t* cr, const Fill& fill) {
    return std::visit(
        overloaded{
            [&](const SolidFill& s) {
                cairo_set_source_rgba(cr, channelOf(s.rgb, 16), channelOf(s.rgb, 8), channelOf(s.rgb, 0), s.alpha);
                return true;
            },
            [&](const GradientFill& g) {
                if (g.colors.empty()) return false;
                // The radial form grows from a zero-radius circle at the focal point to the full
                // circle around the origin. A focalPointRatio of 0.5 puts the focus at x = 409.6,
                // and 0 puts it in the centre.
                cairo_pattern_t* p =
                    g.type == GradientType::LINEAR
                        ? cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0)
                        : cairo_pattern_create_radial(g.focalPointRatio * kGradientHalf, 0, 0, 0, 0, kGradientHalf);
                addGradientStops(p, g);
                cairo_pattern_set_extend(p, g.spread == SpreadMethod::REFLECT  ? CAIRO_EXTEND_REFLECT
                                            : g.spread == SpreadMethod::REPEAT ? CAIRO_EXTEND_REPEAT
                                                                               : CAIRO_EXTEND_PAD);
                setPatternMatrix(p, g.matrix);
                cairo_set_source(cr, p);
                // The context holds its own reference to the pattern, so this only gives up the
                // local one.
                cairo_pattern_destroy(p);
                return true;
            },
            [&](const BitmapFill& b) {
                if (!b.bitmap || b.bitmap->disposed() || b.bitmap->width() == 0) return false;
                // This object ends with the lambda, but the pattern keeps its own reference to the
                // surface, which therefore lasts until the context drops the source. The pixels
                // are kept by the bitmap pointer in the fill.
                BitmapSurface s(*b.bitmap);
                cairo_pattern_t* p = cairo_pattern_create_for_surface(s.surface);
                // Without repeat, everything outside the bitmap is transparent instead of
                // repeating its edge pixels.
                cairo_pattern_set_extend(p, b.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
                cairo_pattern_set_filter(p, b.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
                setPatternMatrix(p, b.matrix);
                cairo_set_source(cr, p);
                cairo_pattern_destroy(p);
                return true;
            },
            [&](const ShaderFill&) { return false; },
        },
        fill);
}

// Widths are set in local units and grow with the context's scale, so a fixed pixel width has to
// be divided by deviceScale. At scale 2, thickness 4 with NONE becomes 2 local units, which is 4
// pixels; thickness 0 becomes 0.5 units, which is 1 pixel.
void setLineStyle(cairo_t* cr, const LineStyle& s, double deviceScale) {
    double w = s.thickness;
    // Thickness 0 is a hairline; unscaled lines keep their pixel width.
    if (w <= 0) w = 1 / deviceScale;
    else if (s.scaleMode == LineScaleMode::NONE) w /= deviceScale;
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, s.caps == CapsStyle::NONE     ? CAIRO_LINE_CAP_BUTT
                           : s.caps == CapsStyle::SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, s.joints == JointStyle::MITER   ? CAIRO_LINE_JOIN_MITER
                            : s.joints == JointStyle::BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_ROUND);
    // A miter is at least as long as the line is wide, so a limit below 1 would have no meaning.
    cairo_set_miter_limit(cr, std::max(1.0, s.miterLimit));
    // This replaces the fill's source, so a block's fill must be painted before its first line
    // style is set.
    cairo_set_source_rgba(cr, channelOf(s.rgb, 16), channelOf(s.rgb, 8), channelOf(s.rgb, 0), s.alpha);
}

// One drawing step of a block, kept so the fill and the strokes can be
// built from the same steps.
struct PathOp {
    enum Kind { MOVE, LINE, RECT, ELLIPSE, ROUND_RECT, TRIANGLE } kind;
    // The meaning depends on kind: a point for MOVE and LINE, x, y, width and height for the
    // shapes, plus the two corner ellipse sizes for ROUND_RECT, and three points for TRIANGLE.
    // Unused places are zero.
    double v[6];
    int style;  // index into the block's line styles, -1 for none
};

// The current drawing position, starting at (0, 0). Only moveTo and lineTo change it; shapes leave
// it alone.
struct Pen {
    double x = 0, y = 0;
};

void emit(cairo_t* cr, const PathOp& op) {
    const double* v = op.v;
    switch (op.kind) {
    case PathOp::MOVE: cairo_move_to(cr, v[0], v[1]); break;
    case PathOp::LINE: cairo_line_to(cr, v[0], v[1]); break;
    case PathOp::RECT: cairo_rectangle(cr, v[0], v[1], v[2], v[3]); break;
    case PathOp::ELLIPSE: {
        // Scaling by zero would put the cairo context into an error state, and nothing after it
        // would be drawn.
        if (v[2] == 0 || v[3] == 0) break;
        // A unit circle is stretched into the ellipse: 10, 20, 40, 60 gives centre (30, 50) and
        // radii 20 and 30. Restoring keeps the path but drops the stretch, so a later stroke has
        // even width.
        cairo_save(cr);
        cairo_translate(cr, v[0] + v[2] / 2, v[1] + v[3] / 2);
        cairo_scale(cr, v[2] / 2, v[3] / 2);
        // Without a new sub-path, cairo_arc would draw a line from the current point to the start
        // of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
        break;
    }
    case PathOp::ROUND_RECT: {
        double x = v[0], y = v[1], w = v[2], h = v[3];
        // The ellipse sizes are diameters, and a radius may take at most half a side. For width
        // 100, an ellipseWidth of 30 gives rx 15 and one of 300 gives 50.
        double rx = std::min(std::abs(v[4]) / 2, std::abs(w) / 2), ry = std::min(std::abs(v[5]) / 2, std::abs(h) / 2);
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr, x, y, w, h);
            break;
        }
        cairo_new_sub_path(cr);
        auto corner = [&](double cx, double cy, double a0) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
            cairo_restore(cr);
        };
        // The corners go clockwise from the top right. Cairo joins each arc to the end of the one
        // before, which draws the straight sides; closing the path adds the left one.
        corner(x + w - rx, y + ry, -M_PI / 2);
        corner(x + w - rx, y + h - ry, 0);
        corner(x + rx, y + h - ry, M_PI / 2);
        corner(x + rx, y + ry, M_PI);
        cairo_close_path(cr);
        break;
    }
    case PathOp::TRIANGLE:
        cairo_move_to(cr, v[0], v[1]);
        cairo_line_to(cr, v[2], v[3]);
        cairo_line_to(cr, v[4], v[5]);
        cairo_close_path(cr);
        break;
    }
}

// Replays a RASTER segment's commands as blocks: each block is filled, then
// its lines stroked, in order. `onBlock` gets the ops of a finished block.
class Replay {
public:
    // Keeps references only, so the commands and the segment must outlive the Replay.
    Replay(const std::vector<GraphicsCommand>& cmds, const GraphicsSegment& seg) : cmds_(cmds), seg_(seg) {}

    template <class F> void run(F onBlock) {
        fill_ = seg_.fill;
        styles_.clear();
        if (seg_.line) styles_.push_back(*seg_.line);
        // An inherited line style takes index 0; -1 means steps are recorded without a line.
        currentStyle_ = seg_.line ? 0 : -1;
        for (size_t i = seg_.first; i < seg_.last && i < cmds_.size(); ++i) step(cmds_[i], onBlock);
        // A fill needs no endFill to be drawn: whatever is still open at the end of the range
        // forms the last block.
        flush(onBlock);
    }

    // Both are meant to be read inside onBlock, where they describe the block being handed over.
    // The style list only grows during a run, so the indices stored in the ops stay valid.
    const std::optional<Fill>& fill() const { return blockFill_; }
    const std::vector<LineStyle>& styles() const { return styles_; }

private:
    const std::vector<GraphicsCommand>& cmds_;
    const GraphicsSegment& seg_;
    std::optional<Fill> fill_, blockFill_;
    std::vector<LineStyle> styles_;
    int currentStyle_ = -1;
    std::vector<PathOp> ops_;
    Pen pen_;

    void add(PathOp::Kind k, std::initializer_list<double> v) {
        PathOp op{k, {}, currentStyle_};
        std::copy(v.begin(), v.end(), op.v);
        // Each block gets its own path, so one that begins with a line needs its start point.
        // After lineTo(10, 5) and beginFill, lineTo(10, 10) first records a MOVE to (10, 5). This
        // relies on the callers updating pen_ only after add.
        if (ops_.empty() && k == PathOp::LINE)
            ops_.push_back({PathOp::MOVE, {pen_.x, pen_.y}, currentStyle_});
        ops_.push_back(op);
    }

    template <class F> void flush(F onBlock) {
        if (!ops_.empty()) {
            // Set before the callback, which reads it through fill(). A block without ops is not
            // handed over.
            blockFill_ = fill_;
            onBlock(ops_);
        }
        ops_.clear();
    }

    template <class F> void step(const GraphicsCommand& c, F onBlock) {
        // Changing the fill flushes first, because the steps so far belong to the old fill. A line
        // style change does not flush, so one filled shape can have edges in several styles.
        // Commands that add no path here fall through to the empty handler.
        std::visit(overloaded{
                       [&](const gfx::BeginFill& b) { flush(onBlock); fill_ = b.fill; },
                       [&](const gfx::EndFill&) { flush(onBlock); fill_.reset(); },
                       [&](const gfx::SetLineStyle& s) {
                           if (s.style) {
                               styles_.push_back(*s.style);
                               currentStyle_ = static_cast<int>(styles_.size()) - 1;
                           } else {
                               currentStyle_ = -1;
                           }
                       },
                       [&](const gfx::MoveTo& m) { add(PathOp::MOVE, {m.x, m.y}); pen_ = {m.x, m.y}; },
                       [&](const gfx::LineTo& m) { add(PathOp::LINE, {m.x, m.y}); pen_ = {m.x, m.y}; },
                       [&](const gfx::DrawRect& r) { add(PathOp::RECT, {r.x, r.y, r.w, r.h}); },
                       [&](const gfx::DrawEllipse& r) { add(PathOp::ELLIPSE, {r.x, r.y, r.w, r.h}); },
                       [&](const gfx::DrawRoundRect& r) {
                           add(PathOp::ROUND_RECT, {r.x, r.y, r.w, r.h, r.ellipseWidth, r.ellipseHeight});
                       },
                       [&](const gfx::DrawTriangles& t) {
                           const TriangleBatch& b = *t.batch;
                           for (size_t k = 0; k + 2 < b.indices.size(); k += 3) {
                               // Indices count vertices and each vertex takes two numbers, so
                               // vertex 3 starts at place 6.
                               const double* v0 = &b.vertices[2 * b.indices[k]];
                               const double* v1 = &b.vertices[2 * b.indices[k + 1]];
                               const double* v2 = &b.vertices[2 * b.indices[k + 2]];
                               add(PathOp::TRIANGLE, {v0[0], v0[1], v1[0], v1[1], v2[0], v2[1]});
                           }
                       },
                       [](const auto&) {},
                   },
                   c);
    }
};

// Builds the path of the ops drawn with one line style (-2: all ops).
void buildPath(cairo_t* cr, const std::vector<PathOp>& ops, int style) {
    // cairo_in_fill and cairo_in_stroke leave the path in place, so hit tests would otherwise pile
    // up the paths of earlier calls.
    cairo_new_path(cr);
    bool needMove = true;
    for (size_t i = 0; i < ops.size(); ++i) {
        const PathOp& op = ops[i];
        // Moves are kept whatever their style, as a line of the wanted style may start from them.
        // Any other op of a different style leaves a gap, which needMove remembers.
        if (style != -2 && op.style != style && op.kind != PathOp::MOVE) {
            needMove = true;
            continue;
        }
        if (needMove && op.kind == PathOp::LINE && i > 0) {
            // Start where the previous op ended.
            const PathOp& prev = ops[i - 1];
            // Take MOVE (0, 0), LINE (10, 0) in style 0 and LINE (10, 10) in style 1. For style 1
            // the first line is skipped, and the second has to start at (10, 0) rather than at the
            // origin.
            cairo_move_to(cr, prev.v[0], prev.v[1]);
        }
        needMove = false;
        emit(cr, op);
    }
}

void drawBlock(cairo_t* cr, const std::vector<PathOp>& ops, const std::optional<Fill>& fill,
               const std::vector<LineStyle>& styles, double deviceScale) {
    if (fill && setFillSource(cr, *fill)) {
        buildPath(cr, ops, -2);
        // Overlapping shapes in one block cut holes: a circle inside a rectangle leaves a round
        // opening.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    // Strokes are painted in order of style index, not step by step, so a later style covers an
    // earlier one within the block. Steps with index -1 match no style and stay unstroked.
    for (int s = 0; s < static_cast<int>(styles.size()); ++s) {
        bool used = std::any_of(ops.begin(), ops.end(), [&](const PathOp& op) { return op.style == s; });
        if (!used) continue;
        setLineStyle(cr, styles[s], deviceScale);
        buildPath(cr, ops, s);
        cairo_stroke(cr);
    }
}

std::optional<Rectangle> segmentBounds(const std::vector<GraphicsCommand>& cmds, const GraphicsSegment& seg) {
    // The box starts inside out, so x0 > x1 at the end means that no finite point was added.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Half the widest line so far. It only grows, and thickness below 1 counts as 1 to leave room
    // for hairlines.
    double pad = seg.line ? std::max(seg.line->thickness, 1.0) / 2 : 0;
    auto add = [&](double x, double y) {
        // One infinite or NaN coordinate would otherwise spoil the whole box.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x - pad); y0 = std::min(y0, y - pad);
        x1 = std::max(x1, x + pad); y1 = std::max(y1, y + pad);
    };
    Pen pen;
    for (size_t i = seg.first; i < seg.last && i < cmds.size(); ++i) {
        std::visit(overloaded{
                       [&](const gfx::SetLineStyle& s) {
                           if (s.style) pad = std::max(pad, std::max(s.style->thickness, 1.0) / 2);
                       },
                       [&](const gfx::MoveTo& m) { pen = {m.x, m.y}; },
                       [&](const gfx::LineTo& m) { add(pen.x, pen.y); add(m.x, m.y); pen = {m.x, m.y}; },
                       [&](const gfx::DrawRect& r) { add(r.x, r.y); add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawEllipse& r) { add(r.x, r.y); add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawRoundRect& r) { add(r.x, r.y); add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawTriangles& t) {
                           for (std::int32_t k : t.batch->indices)
                               add(t.batch->vertices[2 * k], t.batch->vertices[2 * k + 1]);
                       },
                       [](const auto&) {},
                   },
                   cmds[i]);
    }
    // Miter joins may reach past half the thickness.
    if (x0 > x1) return std::nullopt;
    // A line from (0, 0) to (10, 0) with thickness 4 has pad 2 and extra 5, so the result starts
    // at (-7, -7) and measures 24 by 14.
    double extra = pad * 2 + 1;
    return Rectangle(x0 - extra, y0 - extra, x1 - x0 + 2 * extra, y1 - y0 + 2 * extra);
}

} // namespace

GraphicsRasterImage GraphicsRaster::rasterize(const std::vector<GraphicsCommand>& commands,
                                              const GraphicsSegment& segment, double scaleX, double scaleY) {
    GraphicsRasterImage img;
    auto bounds = segmentBounds(commands, segment);
    // Written as a negated comparison so that a NaN scale is refused too. The returned image then
    // has no bitmap, which callers must expect.
    if (!bounds || !(scaleX > 0) || !(scaleY > 0)) return img;
    // Keep huge scales within what a bitmap may hold.
    double limit = BitmapData::kMaxSide;
    // The lowered scale is also what the returned image reports, so placement must use the image's
    // scale and not the requested one.
    scaleX = std::min(scaleX, limit / std::max(bounds->width, 1.0));
    scaleY = std::min(scaleY, limit / std::max(bounds->height, 1.0));
    // Edges are widened to whole pixels. Bounds from -7 to 17 at scale 1.5 give -11 and 26, a
    // bitmap 37 pixels wide with its origin at -11 / 1.5, about -7.33.
    double px0 = std::floor(bounds->x * scaleX), py0 = std::floor(bounds->y * scaleY);
    double px1 = std::ceil(bounds->right() * scaleX), py1 = std::ceil(bounds->bottom() * scaleY);
    int w = static_cast<int>(px1 - px0), h = static_cast<int>(py1 - py0);
    if (w <= 0 || h <= 0) return img;
    // The product is formed in 64 bits because two large int sides could overflow.
    if (static_cast<std::int64_t>(w) * h > BitmapData::kMaxPixels) {
        log("Graphics", "vector content of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large to draw");
        return img;
    }
    auto bitmap = BitmapData::create(w, h, true, 0);
    // Cairo draws straight into the bitmap's memory, so there is no copy afterwards, and the
    // surface has to be gone before the bitmap could be.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->pixels()),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies the transform set last to points first, so a local point is scaled and then
    // shifted: p * scale - px0.
    cairo_translate(cr, -px0, -py0);
    cairo_scale(cr, scaleX, scaleY);
    // Line widths need a single scale, so unequal ones are averaged geometrically: 2 and 8 give 4.
    double deviceScale = std::sqrt(scaleX * scaleY);
    Replay replay(commands, segment);
    replay.run([&](const std::vector<PathOp>& ops) { drawBlock(cr, ops, replay.fill(), replay.styles(), deviceScale); });
    cairo_destroy(cr);
    // Flushing makes cairo finish any pending drawing, so the pixels are complete before the
    // bitmap is marked changed.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    bitmap->markChanged();
    img.bitmap = bitmap;
    img.origin = {px0 / scaleX, py0 / scaleY};
    img.scaleX = scaleX;
    img.scaleY = scaleY;
    return img;
}

bool GraphicsRaster::hitTest(const std::vector<GraphicsCommand>& commands, const GraphicsSegment& segment,
                             const Point& local) {
    // Nothing is painted here. Cairo's in-fill and in-stroke tests ignore the surface's size, so
    // one pixel is enough, and without a transform they take local coordinates directly.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    bool hit = false;
    Replay replay(commands, segment);
    replay.run([&](const std::vector<PathOp>& ops) {
        if (hit) return;
        // Only the presence of a fill counts, not its kind or alpha, so a fully transparent fill
        // is still hit.
        if (replay.fill()) {
            buildPath(cr, ops, -2);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            hit = cairo_in_fill(cr, local.x, local.y);
        }
        for (int s = 0; !hit && s < static_cast<int>(replay.styles().size()); ++s) {
            // With scale 1, a hairline counts as one local unit wide.
            setLineStyle(cr, replay.styles()[s], 1);
            buildPath(cr, ops, s);
            hit = cairo_in_stroke(cr, local.x, local.y);
        }
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return hit;
}

GraphicsRasterImage GraphicsRasterCache::get(const std::vector<GraphicsCommand>& commands, std::uint64_t version,
                                             const GraphicsSegment& segment, double scaleX, double scaleY) {
    // Images are keyed by command index, which means something else once the commands change, so
    // the whole map is dropped.
    if (version != version_) {
        images_.clear();
        version_ = version;
    }
    auto it = images_.find(segment.first);
    if (it != images_.end()) {
        const GraphicsRasterImage& c = it->second;
        double rx = scaleX / c.scaleX, ry = scaleY / c.scaleY;
        // An image is reused while both scales stay within 3 percent: one made at 2 serves 2.05
        // (ratio 1.025) but not 2.1 (1.05). An entry without a bitmap is returned at any scale.
        if (!c.bitmap || (rx > 0.97 && rx < 1.03 && ry > 0.97 && ry < 1.03)) return c;
    }
    GraphicsRasterImage img = GraphicsRaster::rasterize(commands, segment, scaleX, scaleY);
    // Replaces the segment's earlier image, so only the scale drawn last is kept.
    images_[segment.first] = img;
    return img;
}

} // namespace platform
