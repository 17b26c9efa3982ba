/*
 * Records drawing calls as a command list and derives from it what rendering, measuring and hit
 * testing need. Each recorded command raises a version number; segments are rebuilt when their
 * version lags behind. Building them splits the list, in drawing order, into plain rectangles,
 * shader batches of quads or triangles, and command ranges left to the rasteriser. Batches and
 * shader snapshots are shared by pointer, and pooled ones are recycled once the pool is their sole
 * owner.
 */
#include "platform/display/Graphics.h"

#include "platform/display/GraphicsRaster.h"
#include "platform/display/GraphicsShader.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool isPathCommand(const GraphicsCommand& c) {
    return std::holds_alternative<gfx::MoveTo>(c) || std::holds_alternative<gfx::LineTo>(c) ||
           std::holds_alternative<gfx::DrawRect>(c) || std::holds_alternative<gfx::DrawEllipse>(c) ||
           std::holds_alternative<gfx::DrawRoundRect>(c);
}

// Quads are drawn only with these fills; triangles with other fills go to the rasteriser.
bool isTextureFill(const std::optional<Fill>& f) {
    return f && (std::holds_alternative<ShaderFill>(*f) || std::holds_alternative<BitmapFill>(*f));
}

// The default shader sampling a bitmap fill, for quads and triangles drawn with one.
std::shared_ptr<const ShaderSnapshot> bitmapFillShader(const BitmapFill& fill) {
    // Built once, on first use. Each call makes its own snapshot from it, so setting the bitmap
    // input leaves the defaults unchanged.
    static const GraphicsShader defaults;
    auto snap = std::make_shared<ShaderSnapshot>();
    snap->source = defaults.source();
    snap->data = defaults.data();
    if (ShaderInput* in = snap->data.input("bitmap")) {
        in->input = fill.bitmap;
        in->filter = fill.smooth ? ShaderFilter::LINEAR : ShaderFilter::NEAREST;
        in->wrap = fill.repeat ? ShaderWrap::REPEAT : ShaderWrap::CLAMP;
    }
    return snap;
}

// Collects one fill block (path commands between fill changes) while the
// segment list is built.
struct SegmentBuilder {
    // Holds references to both lists, so they must outlive the builder.
    SegmentBuilder(const std::vector<GraphicsCommand>& c, std::vector<GraphicsSegment>& o) : cmds(c), out(o) {}
    const std::vector<GraphicsCommand>& cmds;
    std::vector<GraphicsSegment>& out;
    std::optional<Fill> fill;
    std::optional<LineStyle> line;
    std::optional<BlendMode> blend;
    // The open block.
    std::optional<size_t> blockFirst;
    std::optional<Fill> blockFill;
    std::optional<LineStyle> blockLine;
    bool blockSolid = true;
    std::vector<Rectangle> blockRects;
    // True while the last segment in out is a raster range that a following block may extend.
    bool rasterOpen = false;

    // Adds a path command to the open block, opening one with the current fill and line if needed.
    // The block stays solid only while it holds nothing but rectangles with a solid fill and no
    // line; one other command sends the whole block to the rasteriser.
    void addPath(size_t i) {
        if (!blockFirst) {
            blockFirst = i;
            blockFill = fill;
            blockLine = line;
            blockSolid = true;
            blockRects.clear();
        }
        const auto* rect = std::get_if<gfx::DrawRect>(&cmds[i]);
        bool solidFill = fill && std::holds_alternative<SolidFill>(*fill);
        if (!rect || !solidFill || line) {
            blockSolid = false;
            return;
        }
        Rectangle r(rect->x, rect->y, rect->w, rect->h);
        // Negative sizes are turned round before the overlap test: x 10 with width -4 becomes x 6
        // with width 4.
        if (r.width < 0) { r.x += r.width; r.width = -r.width; }
        if (r.height < 0) { r.y += r.height; r.height = -r.height; }
        // Overlapping rectangles of one fill cancel out (even-odd): leave them to cairo.
        for (const Rectangle& o : blockRects)
            if (o.intersects(r)) blockSolid = false;
        // Limits the pairwise overlap tests: 33 rectangles can stay solid, the 34th makes the
        // block a raster one.
        if (blockRects.size() > 32) blockSolid = false;
        blockRects.push_back(r);
    }

    // Closes the open block, whose commands run up to but not including end. It must run before
    // fill or blend changes, since blend is read here and a block has a single fill.
    void flush(size_t end) {
        if (!blockFirst) return;
        if (blockSolid) {
            // Cannot throw: blockSolid survives only if the fill was solid for each command of the
            // block.
            const auto& solid = std::get<SolidFill>(*blockFill);
            for (const Rectangle& r : blockRects) {
                if (r.isEmpty()) continue;
                GraphicsSegment s;
                s.kind = GraphicsSegment::Kind::SOLID_RECT;
                s.blend = blend;
                s.rect = r;
                s.rgb = solid.rgb;
                s.alpha = solid.alpha;
                out.push_back(std::move(s));
            }
            // A later raster block must be drawn above these rectangles, so it may not join a
            // range that lies below them.
            rasterOpen = false;
        } else if (rasterOpen && !out.empty() && out.back().blend == blend) {
            // Neighbouring raster blocks become one range. With fill, ellipse, end, fill, ellipse,
            // end at indices 0 to 5, the first flush gives 1 to 2 and the second stretches it to 1
            // to 5, which includes the second fill command.
            out.back().last = end;
        } else {
            GraphicsSegment s;
            s.kind = GraphicsSegment::Kind::RASTER;
            s.blend = blend;
            s.first = *blockFirst;
            s.last = end;
            // The commands that set this fill and line come before first, outside the range, so
            // the segment carries them itself.
            s.fill = blockFill;
            s.line = blockLine;
            out.push_back(std::move(s));
            rasterOpen = true;
        }
        blockFirst.reset();
    }

    // The caller has checked that fill is a shader or bitmap fill. Pending paths are flushed first
    // and the raster range is closed, which keeps the batch in its place in the drawing order.
    // Empty batches leave no segment.
    void addBatch(size_t i) {
        flush(i);
        rasterOpen = false;
        GraphicsSegment s;
        s.blend = blend;
        if (const auto* sf = std::get_if<ShaderFill>(&*fill)) {
            s.shader = sf->shader;
            s.fillMatrix = sf->matrix;
        } else {
            const auto& bf = std::get<BitmapFill>(*fill);
            s.shader = bitmapFillShader(bf);
            s.fillMatrix = bf.matrix;
        }
        if (const auto* q = std::get_if<gfx::DrawQuads>(&cmds[i])) {
            if (!q->batch || q->batch->count == 0) return;
            s.kind = GraphicsSegment::Kind::SHADER_QUADS;
            s.quads = q->batch;
        } else {
            const auto& t = std::get<gfx::DrawTriangles>(cmds[i]);
            if (!t.batch || t.batch->indices.empty()) return;
            s.kind = GraphicsSegment::Kind::SHADER_TRIANGLES;
            s.triangles = t.batch;
        }
        out.push_back(std::move(s));
    }

    void run() {
        for (size_t i = 0; i < cmds.size(); ++i) {
            const GraphicsCommand& c = cmds[i];
            if (const auto* bf = std::get_if<gfx::BeginFill>(&c)) {
                flush(i);
                fill = bf->fill;
            } else if (std::holds_alternative<gfx::EndFill>(c)) {
                flush(i);
                fill.reset();
            } else if (const auto* ls = std::get_if<gfx::SetLineStyle>(&c)) {
                line = ls->style;
                // A line set in mid-block may stroke what follows, so the block can no longer be
                // plain rectangles. No flush is needed, because the command itself lies within the
                // range.
                if (blockFirst && line) blockSolid = false;
            } else if (const auto* ob = std::get_if<gfx::OverrideBlendMode>(&c)) {
                flush(i);
                rasterOpen = false;
                blend = ob->mode;
            } else if (std::holds_alternative<gfx::DrawQuads>(c)) {
                if (isTextureFill(fill)) addBatch(i);
            } else if (std::holds_alternative<gfx::DrawTriangles>(c)) {
                if (isTextureFill(fill)) addBatch(i);
                else if (fill || line) { addPath(i); blockSolid = false; }
            } else if (isPathCommand(c)) {
                addPath(i);
            }
        }
        // A fill left open by the caller still gets its last block.
        flush(cmds.size());
    }
};

struct BoundsBuilder {
    // The box starts inside out, so the first point sets all four sides, and x0 > x1 at the end
    // means that nothing was added.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    double pad = 0;
    void add(double x, double y, double extra) {
        // One NaN or infinite coordinate would spoil the whole box, so such a point is left out.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x - extra); y0 = std::min(y0, y - extra);
        x1 = std::max(x1, x + extra); y1 = std::max(y1, y + extra);
    }
    void add(double x, double y) { add(x, y, pad); }
    std::optional<Rectangle> result() const {
        if (x0 > x1) return std::nullopt;
        return Rectangle(x0, y0, x1 - x0, y1 - y0);
    }
};

} // namespace

Graphics::Graphics() : rasterCache_(std::make_unique<GraphicsRasterCache>()) {}
Graphics::~Graphics() = default;

// The recording methods go through here, so the version moves with each command and cached
// segments become stale.
void Graphics::add(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    ++version_;
}

// Starting a fill while another is open first records the end of the old one.
void Graphics::closeOpenFill() {
    if (filling_) add(gfx::EndFill{});
    filling_ = false;
}

template <class T> std::shared_ptr<T> Graphics::reuse(std::vector<std::shared_ptr<T>>& pool) {
    // A count of 1 means only the pool holds the item. It still has its old contents, so callers
    // must clear or overwrite its fields.
    for (auto& item : pool)
        if (item.use_count() == 1) return item;
    if (pool.size() >= 64) {
        // Keep the pool small; drop what is free and start again.
        std::erase_if(pool, [](const std::shared_ptr<T>& p) { return p.use_count() == 1; });
    }
    pool.push_back(std::make_shared<T>());
    return pool.back();
}

// Dropping both commands and segments releases their hold on batches and snapshots, which makes
// them available to reuse(). The version goes up instead of back to zero, so a raster cached for
// an earlier drawing is not taken for the new one.
void Graphics::clear() {
    commands_.clear();
    segments_.clear();
    segmentsVersion_ = ~0ULL;
    filling_ = false;
    ++version_;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    closeOpenFill();
    // The top byte of the colour is dropped: 0xFF336699 becomes 0x336699. NaN needs its own test
    // because clamp would pass it through.
    add(gfx::BeginFill{SolidFill{rgb & 0xFFFFFF, std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0)}});
    filling_ = true;
}

void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, std::optional<Matrix> matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
    closeOpenFill();
    GradientFill g;
    g.type = type;
    // Only the stops that all three lists describe.
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    // Three colours with two alphas and three ratios give two stops.
    colors.resize(n); alphas.resize(n); ratios.resize(n);
    g.colors = std::move(colors);
    g.alphas = std::move(alphas);
    g.ratios = std::move(ratios);
    if (matrix) g.matrix = *matrix;
    else g.matrix.createGradientBox(100, 100);
    g.spread = spread;
    g.interpolation = interpolation;
    g.focalPointRatio = std::clamp(focalPointRatio, -1.0, 1.0);
    add(gfx::BeginFill{std::move(g)});
    filling_ = true;
}

void Graphics::beginBitmapFill(BitmapDataPtr bitmap, std::optional<Matrix> matrix, bool repeat, bool smooth) {
    closeOpenFill();
    BitmapFill f;
    f.bitmap = std::move(bitmap);
    if (matrix) f.matrix = *matrix;
    f.repeat = repeat;
    f.smooth = smooth;
    add(gfx::BeginFill{std::move(f)});
    filling_ = true;
}

void Graphics::beginShaderFill(const Shader& shader, std::optional<Matrix> matrix) {
    closeOpenFill();
    // The command keeps a snapshot of source and data instead of the shader. Both fields are
    // assigned because a pooled snapshot holds an older fill.
    auto snap = reuse(snapshotPool_);
    snap->source = shader.source();
    snap->data = shader.data();
    ShaderFill f;
    f.shader = std::move(snap);
    if (matrix) f.matrix = *matrix;
    add(gfx::BeginFill{std::move(f)});
    filling_ = true;
}

void Graphics::endFill() {
    add(gfx::EndFill{});
    filling_ = false;
}

void Graphics::lineStyle(std::optional<double> thickness, std::uint32_t rgb, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    // A missing or NaN thickness turns the line off, whereas 0 is recorded as a line style of its
    // own.
    if (!thickness || std::isnan(*thickness)) {
        add(gfx::SetLineStyle{std::nullopt});
        return;
    }
    LineStyle s;
    s.thickness = std::clamp(*thickness, 0.0, 255.0);
    s.rgb = rgb & 0xFFFFFF;
    s.alpha = std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0);
    s.pixelHinting = pixelHinting;
    s.scaleMode = scaleMode;
    s.caps = caps;
    s.joints = joints;
    s.miterLimit = miterLimit;
    add(gfx::SetLineStyle{s});
}

void Graphics::overrideBlendMode(std::optional<BlendMode> mode) { add(gfx::OverrideBlendMode{mode}); }

void Graphics::moveTo(double x, double y) { add(gfx::MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { add(gfx::LineTo{x, y}); }
void Graphics::drawRect(double x, double y, double w, double h) { add(gfx::DrawRect{x, y, w, h}); }
void Graphics::drawCircle(double x, double y, double r) {
    if (r <= 0) return;
    // Stored as its bounding box: centre 50, 50 with radius 10 becomes 40, 40, 20, 20.
    add(gfx::DrawEllipse{x - r, y - r, 2 * r, 2 * r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) { add(gfx::DrawEllipse{x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // NaN stands for a corner height equal to the corner width.
    if (std::isnan(eh)) eh = ew;
    add(gfx::DrawRoundRect{x, y, w, h, ew, eh});
}

namespace {

// Numbers per quad in a transform list: exactly two per quad are
// translations; otherwise matrices, as many whole ones as there are.
int transformStride(size_t numbers, size_t quads) { return numbers == 2 * quads && quads > 0 ? 2 : 6; }

} // namespace

// Copies the quads into a pooled batch. Rects take four numbers each and an incomplete last one is
// ignored. A null transform list draws the rects where they are, while an empty one leaves no
// quads; an empty index list counts as none.
void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<std::int32_t>* indices,
                         const std::vector<double>* transforms) {
    auto batch = reuse(quadPool_);
    batch->rects.clear();
    batch->transforms.clear();
    size_t rectCount = rects.size() / 4;
    bool indexed = indices && !indices->empty();
    size_t slots = indexed ? indices->size() : rectCount;
    // Counted against the slots, bad indices included, since transforms belong to slots. For
    // indices 0, 9, 1 with two rects and six numbers, the stride is 2 and slot 1 is dropped,
    // leaving transforms 0 and 2.
    int stride = !transforms ? 0 : transformStride(transforms->size(), slots);
    if (indexed) {
        // Resolve indices now; one that names no rect drops its quad, the
        // others keep their own transforms.
        batch->rects.reserve(slots * 4);
        for (size_t q = 0; q < slots; ++q) {
            std::int32_t i = (*indices)[q];
            if (i < 0 || static_cast<size_t>(i) >= rectCount) continue;
            // The transform list has run out, so later slots have none either.
            if (stride && (q + 1) * stride > transforms->size()) break;
            batch->rects.insert(batch->rects.end(), rects.begin() + 4 * i, rects.begin() + 4 * i + 4);
            if (stride)
                batch->transforms.insert(batch->transforms.end(), transforms->begin() + q * stride,
                                         transforms->begin() + (q + 1) * stride);
        }
    } else {
        batch->rects.assign(rects.begin(), rects.begin() + rectCount * 4);
        if (transforms) batch->transforms = *transforms;
    }
    size_t n = batch->rects.size() / 4;
    // Surplus transforms or rects are left out by the count, so readers must go by it and not by
    // the vector sizes.
    if (stride) n = std::min(n, batch->transforms.size() / stride);
    batch->transformStride = stride;
    batch->count = n;
    add(gfx::DrawQuads{std::move(batch)});
}

// Takes over the caller's vectors without copying their numbers and hands back the batch's cleared
// ones, whose capacity can serve the next fill. While the returned batch is held it stays out of
// the pool's reuse, and it can be recorded again with the overload that takes a batch.
std::shared_ptr<const QuadBatch> Graphics::drawQuadsMoving(std::vector<double>& rects,
                                                          std::vector<double>& transforms) {
    auto batch = reuse(quadPool_);
    batch->rects.clear();
    batch->transforms.clear();
    const size_t slots = rects.size() / 4;
    // The sizes must be read before the swap, which leaves the caller's vectors empty.
    const int stride = transformStride(transforms.size(), slots);
    std::swap(batch->rects, rects);
    std::swap(batch->transforms, transforms);
    batch->rects.resize(slots * 4);
    batch->transformStride = stride;
    batch->count = std::min(slots, batch->transforms.size() / stride);
    add(gfx::DrawQuads{batch});
    return batch;
}

void Graphics::drawQuads(const std::shared_ptr<const QuadBatch>& batch) {
    if (batch) add(gfx::DrawQuads{batch});
}

// Drops a triangle entirely if one of its corners is unusable, so the stored indices need no
// further check. Unlike quads, an empty index list that is not null draws nothing.
void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<std::int32_t>* indices,
                             const std::vector<double>* uvtData, TriangleCulling culling) {
    auto batch = std::make_shared<TriangleBatch>();
    size_t vertexCount = vertices.size() / 2;
    batch->vertices.assign(vertices.begin(), vertices.begin() + vertexCount * 2);
    batch->culling = culling;
    // Vertices that have texture coordinates; the others cannot be drawn textured.
    size_t usable = vertexCount;
    if (uvtData && !uvtData->empty()) {
        // Four vertices with 12 numbers have three per vertex; any other length is read as pairs.
        batch->uvtStride = uvtData->size() == vertexCount * 3 ? 3 : 2;
        size_t withUv = uvtData->size() / batch->uvtStride;
        batch->uvt.assign(uvtData->begin(), uvtData->begin() + withUv * batch->uvtStride);
        // With four vertices and six numbers, three have coordinates, so a triangle using index 3
        // is dropped.
        usable = std::min(usable, withUv);
    }
    auto valid = [&](std::int64_t i) { return i >= 0 && static_cast<size_t>(i) < usable; };
    if (indices) {
        size_t whole = indices->size() / 3 * 3;
        for (size_t k = 0; k < whole; k += 3) {
            std::int32_t a = (*indices)[k], b = (*indices)[k + 1], c = (*indices)[k + 2];
            if (valid(a) && valid(b) && valid(c)) batch->indices.insert(batch->indices.end(), {a, b, c});
        }
    } else {
        size_t whole = usable / 3 * 3;
        for (size_t k = 0; k < whole; ++k) batch->indices.push_back(static_cast<std::int32_t>(k));
    }
    add(gfx::DrawTriangles{std::move(batch)});
}

// Rebuilt on demand after a change. The reference is to the member itself, so its contents change
// with clear() or the next rebuild.
const std::vector<GraphicsSegment>& Graphics::segments() const {
    if (segmentsVersion_ != version_) {
        segments_.clear();
        SegmentBuilder(commands_, segments_).run();
        segmentsVersion_ = version_;
    }
    return segments_;
}

// The segment must come from the current segments(), because its range indexes commands_.
GraphicsRasterImage Graphics::raster(const GraphicsSegment& segment, double scaleX, double scaleY) const {
    return rasterCache_->get(commands_, version_, segment, scaleX, scaleY);
}

// Walks the commands in order, since a line style pads only the shapes after it: thickness 4 grows
// a rect from 0, 0 to 10, 10 by 2 on each side. Both corners are added, so negative sizes work
// too. Batches have no stroke and get no padding.
std::optional<Rectangle> Graphics::bounds() const {
    BoundsBuilder b;
    for (const GraphicsCommand& c : commands_) {
        std::visit(overloaded{
                       [&](const gfx::SetLineStyle& s) { b.pad = s.style ? s.style->thickness / 2 : 0; },
                       [&](const gfx::MoveTo& m) { b.add(m.x, m.y); },
                       [&](const gfx::LineTo& m) { b.add(m.x, m.y); },
                       [&](const gfx::DrawRect& r) { b.add(r.x, r.y); b.add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawEllipse& r) { b.add(r.x, r.y); b.add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawRoundRect& r) { b.add(r.x, r.y); b.add(r.x + r.w, r.y + r.h); },
                       [&](const gfx::DrawQuads& q) {
                           const QuadBatch& qb = *q.batch;
                           for (size_t i = 0; i < qb.count; ++i) {
                               double w = qb.rects[4 * i + 2], h = qb.rects[4 * i + 3];
                               Matrix m;
                               if (qb.transformStride == 6) {
                                   const double* t = &qb.transforms[6 * i];
                                   m.setTo(t[0], t[1], t[2], t[3], t[4], t[5]);
                               } else if (qb.transformStride == 2) {
                                   m.setTo(1, 0, 0, 1, qb.transforms[2 * i], qb.transforms[2 * i + 1]);
                               }
                               // A matrix can rotate or skew the quad, so all four corners are
                               // transformed.
                               for (Point p : {Point(0, 0), Point(w, 0), Point(0, h), Point(w, h)}) {
                                   Point g = m.transformPoint(p);
                                   b.add(g.x, g.y, 0);
                               }
                           }
                       },
                       [&](const gfx::DrawTriangles& t) {
                           for (std::int32_t i : t.batch->indices)
                               b.add(t.batch->vertices[2 * i], t.batch->vertices[2 * i + 1], 0);
                       },
                       [](const auto&) {},
                   },
                   c);
    }
    return b.result();
}

// The bounds reject distant points, and points on an empty drawing, before segments are built or
// the rasteriser is asked.
bool Graphics::hitTest(const Point& local) const {
    auto bb = bounds();
    if (!bb || !bb->containsPoint(local)) return false;
    for (const GraphicsSegment& s : segments()) {
        switch (s.kind) {
        case GraphicsSegment::Kind::SOLID_RECT:
            if (s.rect.containsPoint(local)) return true;
            break;
        case GraphicsSegment::Kind::RASTER:
            if (GraphicsRaster::hitTest(commands_, s, local)) return true;
            break;
        default:
            // Batches are tested by their bounds.
            return true;
        }
    }
    return false;
}

} // namespace platform
