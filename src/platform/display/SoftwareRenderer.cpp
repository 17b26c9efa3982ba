/*
 * Renders display objects into a bitmap on the CPU. render and drawObject prepare a target and a
 * starting RenderContext, then renderDisplayObject walks the tree and calls back into a
 * SoftwareSink for each rectangle, bitmap or shader batch. The sink transforms corners with the
 * context's matrix, works out their shading and hands triangles to a SoftwareRasterizer built for
 * that call with its clip and blend mode. For batches, CpuShader stands in for the GLSL program by
 * reading the parameters it knows by name.
 */
#include "platform/display/SoftwareRenderer.h"

#include "platform/display/QuadShading.h"
#include "platform/display/RenderTraversal.h"
#include "platform/display/ShaderBatchValues.h"
#include "platform/display/SoftwareRasterizer.h"
#include "platform/display/Stage.h"

#include <cmath>

namespace platform {

namespace {

// The CPU reading of a batch shader: the default program's maths, plus the
// per-vertex alpha and colour of shaders that declare them.
class CpuShader {
public:
    // Looks up the parameters once per batch; the pointers lead into the snapshot, which must
    // outlive this object.
    CpuShader(const ShaderSnapshot& s, const ColorTransform& ct, std::size_t vertexCount)
        : base_(platformShade(ct)),
          hasTransform_(s.data.param("hasTransform")),
          hasColor_(s.data.param("hasColorTransform")),
          alpha_(s.data.param("alpha"), vertexCount),
          mult_(s.data.param("colorMultiplier"), vertexCount),
          off_(s.data.param("colorOffset"), vertexCount) {
        // A flag the shader declares overrides the one from the colour transform, and reads false
        // when unset. An undeclared flag leaves the transform's choice alone.
        if (hasTransform_) base_.hasTransform = boolUniform(hasTransform_);
        if (hasColor_) base_.useColor = boolUniform(hasColor_);
    }

    ShadeParams vertex(std::size_t n) const {
        ShadeParams s = base_;
        // Multiplied, so the alpha of the object and that of the vertex both apply.
        if (alpha_.param) s.alpha *= static_cast<float>(alpha_.at(n, 0));
        // Per-vertex colours replace the base multipliers and offsets, and just when the shader
        // declares the flag and it is on. Otherwise the values of the context's transform stay.
        if (hasColor_ && s.useColor) {
            for (int i = 0; i < 4; ++i) {
                s.mult[i] = static_cast<float>(mult_.at(n, i));
                // Offsets arrive on a 0..255 scale while shading works in 0..1, so 51 becomes 0.2.
                s.off[i] = static_cast<float>(off_.at(n, i) / 255.0);
            }
        }
        return s;
    }

private:
    ShadeParams base_;
    const ShaderParameter* hasTransform_;
    const ShaderParameter* hasColor_;
    AttributeSource alpha_, mult_, off_;
};

class SoftwareSink : public RenderSink {
public:
    SoftwareSink(BitmapData& target, bool forceSmoothing) : target_(target), forceSmoothing_(forceSmoothing) {}

    void solidRect(const RenderContext& ctx, const Rectangle& r, std::uint32_t rgb, double alpha) override {
        std::uint32_t premul = packPremultiplied(solidColor(rgb, alpha, ctx.color));
        SoftwareRasterizer raster(target_, ctx.clip, ctx.blend);
        const Matrix& m = ctx.matrix;
        Point p0 = m.transformPoint({r.x, r.y}), p1 = m.transformPoint({r.right(), r.y});
        Point p2 = m.transformPoint({r.x, r.bottom()}), p3 = m.transformPoint({r.right(), r.bottom()});
        // Without rotation or skew the result stays an axis-aligned rectangle, given fully by two
        // opposite corners.
        if (m.b == 0 && m.c == 0) {
            raster.solidRect(p0.x, p0.y, p3.x, p3.y, premul);
            return;
        }
        // The two halves share the diagonal p1-p2, where the top-left rule keeps a translucent
        // fill from blending twice.
        raster.solidTriangle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, premul);
        raster.solidTriangle(p1.x, p1.y, p3.x, p3.y, p2.x, p2.y, premul);
    }

    void bitmapQuad(const RenderContext& ctx, const BitmapData& bitmap, const Matrix& place, bool smoothing) override {
        // The bitmap's own placement applies first, then the object's matrix.
        Matrix m = place;
        m.concat(ctx.matrix);
        double w = bitmap.width(), h = bitmap.height();
        ShadeParams shade = platformShade(ctx.color);
        RasterVertex v[4];
        // Corners run top left, top right, bottom left, bottom right, and serve both as local
        // positions and as texel positions.
        const double cx[4] = {0, w, 0, w}, cy[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i) {
            Point p = m.transformPoint({cx[i], cy[i]});
            v[i] = {p.x, p.y, cx[i], cy[i], shade};
        }
        ShaderFilter f = smoothing || forceSmoothing_ ? ShaderFilter::LINEAR : ShaderFilter::NEAREST;
        SoftwareRasterizer raster(target_, ctx.clip, ctx.blend);
        raster.texturedTriangle(v[0], v[1], v[2], bitmap, f, ShaderWrap::CLAMP);
        raster.texturedTriangle(v[1], v[3], v[2], bitmap, f, ShaderWrap::CLAMP);
    }

    void shaderQuads(const RenderContext& ctx, const ShaderSnapshot& shader, const QuadBatch& q) override {
        const ShaderInput* tex = batchTexture(shader);
        // Without a usable bitmap the batch draws nothing.
        if (!tex || !tex->input || tex->input->disposed()) return;
        const BitmapData& bitmap = *tex->input;
        // Each quad has four vertices, so a per-vertex alpha for 10 quads needs 40 values; with
        // fewer, the first applies to all.
        CpuShader cpu(shader, ctx.color, q.count * 4);
        SoftwareRasterizer raster(target_, ctx.clip, ctx.blend);
        for (std::size_t i = 0; i < q.count; ++i) {
            const double* r = &q.rects[4 * i];
            Matrix m;
            // Six numbers are a full matrix and two a translation; with another stride m stays as
            // constructed.
            if (q.transformStride == 6) {
                const double* t = &q.transforms[6 * i];
                m.setTo(t[0], t[1], t[2], t[3], t[4], t[5]);
            } else if (q.transformStride == 2) {
                m.setTo(1, 0, 0, 1, q.transforms[2 * i], q.transforms[2 * i + 1]);
            }
            m.concat(ctx.matrix);
            RasterVertex v[4];
            const double cx[4] = {0, r[2], 0, r[2]}, cy[4] = {0, 0, r[3], r[3]};
            for (int k = 0; k < 4; ++k) {
                Point p = m.transformPoint({cx[k], cy[k]});
                // A rect holds the source position and size in texels. For {32, 0, 16, 16} the
                // last corner lies at local (16, 16) and samples (48, 16).
                v[k] = {p.x, p.y, r[0] + cx[k], r[1] + cy[k], cpu.vertex(4 * i + k)};
            }
            raster.texturedTriangle(v[0], v[1], v[2], bitmap, tex->filter, tex->wrap);
            raster.texturedTriangle(v[1], v[3], v[2], bitmap, tex->filter, tex->wrap);
        }
    }

    void shaderTriangles(const RenderContext& ctx, const ShaderSnapshot& shader, const TriangleBatch& t) override {
        const ShaderInput* tex = batchTexture(shader);
        if (!tex || !tex->input || tex->input->disposed()) return;
        const BitmapData& bitmap = *tex->input;
        std::size_t n = t.vertexCount();
        CpuShader cpu(shader, ctx.color, n);
        std::vector<RasterVertex> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            double x = t.vertices[2 * i], y = t.vertices[2 * i + 1];
            Point p = ctx.matrix.transformPoint({x, y});
            // Without texture coordinates the untransformed position is the texel position. Given
            // ones are fractions of the bitmap, so 0.5 on a width of 256 is texel 128; just the
            // first two numbers of each entry are read.
            double u = x, w = y;
            if (t.uvtStride > 0) {
                u = t.uvt[t.uvtStride * i] * bitmap.width();
                w = t.uvt[t.uvtStride * i + 1] * bitmap.height();
            }
            v[i] = {p.x, p.y, u, w, cpu.vertex(i)};
        }
        SoftwareRasterizer raster(target_, ctx.clip, ctx.blend);
        // Leftover indices that form no full triangle are ignored. Adding 2 on the left also
        // avoids the unsigned wrap of size() - 2 on a short list.
        for (std::size_t k = 0; k + 2 < t.indices.size(); k += 3) {
            const RasterVertex &a = v[t.indices[k]], &b = v[t.indices[k + 1]], &c = v[t.indices[k + 2]];
            if (culled(t.culling, a, b, c)) continue;
            raster.texturedTriangle(a, b, c, bitmap, tex->filter, tex->wrap);
        }
    }

    // Tests the winding after the matrix, so a mirrored object swaps which faces are dropped.
    // POSITIVE drops triangles that run clockwise on screen, the remaining mode the opposite ones.
    // Zero area passes here and is skipped by the fill.
    static bool culled(TriangleCulling mode, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
        if (mode == TriangleCulling::NONE) return false;
        double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        return mode == TriangleCulling::POSITIVE ? area > 0 : area < 0;
    }

private:
    BitmapData& target_;
    bool forceSmoothing_;
};

} // namespace

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::render(Stage& stage) {
    // Keeps the frame at least one pixel in each direction, even when the stage has no size.
    int w = std::max(1, stage.stageWidth()), h = std::max(1, stage.stageHeight());
    std::uint32_t background = 0xFF000000u | stage.color();
    // The frame is kept while the size holds and just cleared to the opaque stage colour.
    if (!frame_ || frame_->width() != w || frame_->height() != h) frame_ = BitmapData::create(w, h, true, background);
    else frame_->fillRect(frame_->rect(), background);
    SoftwareSink sink(*frame_, false);
    renderDisplayObject(stage, RenderContext{}, sink, true);
    frame_->markChanged();
}

// Hands out a copy, so later frames do not alter it; null before the first render.
BitmapDataPtr SoftwareRenderer::readPixels() { return frame_ ? frame_->clone() : nullptr; }

void SoftwareRenderer::drawObject(const DisplayObject& object, BitmapData& target, const Matrix& matrix,
                                  const ColorTransform* colorTransform, BlendMode blendMode,
                                  const Rectangle* clipRect, bool smoothing) {
    // Draws over the existing pixels of target without clearing them. A null colour transform or
    // clip leaves the context's default, and smoothing forces linear sampling for plain bitmaps,
    // while shader batches keep their input's own filter.
    if (target.disposed()) return;
    RenderContext ctx;
    ctx.matrix = matrix;
    if (colorTransform) ctx.color = *colorTransform;
    ctx.blend = blendMode;
    if (clipRect) ctx.clip = *clipRect;
    SoftwareSink sink(target, smoothing);
    renderDisplayObject(object, ctx, sink, false);
    target.markChanged();
}

} // namespace platform
