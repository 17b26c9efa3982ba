/*
 * Draws triangles and rectangles on the CPU by testing pixel centres and blending premultiplied
 * colours straight into the target's pixels. The public methods choose a blend functor through
 * withBlend and, for triangles, pass it with a shading callback to fill, which finds the covered
 * pixels and the vertex weights. Textured triangles use those weights to interpolate texture
 * position and shading, then sample, shade and pack each pixel. The clip is fixed as whole pixels
 * at construction, and each drawing method limits its loops to it, which keeps writes inside the
 * bitmap.
 */
#include "platform/display/SoftwareRasterizer.h"

#include "platform/display/BlendOps.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Brings a texel index into 0..n-1; n must be positive. The remainder takes the sign of i in C++,
// so with n = 4 an index of -1 gives -1 and is moved up to 3.
int wrapIndex(int i, int n, ShaderWrap wrap) {
    if (wrap == ShaderWrap::REPEAT) {
        int m = i % n;
        return m < 0 ? m + n : m;
    }
    return std::clamp(i, 0, n - 1);
}

// Runs f with the blend functor of the mode (non-separable modes approximated by normal).
template <class F> void withBlend(BlendMode mode, F f) {
    switch (mode) {
    case BlendMode::ADD: f(blend::Add{}); break;
    case BlendMode::MULTIPLY: f(blend::Multiply{}); break;
    case BlendMode::SCREEN: f(blend::Screen{}); break;
    case BlendMode::SUBTRACT: f(blend::Subtract{}); break;
    case BlendMode::DIFFERENCE: f(blend::Difference{}); break;
    case BlendMode::LIGHTEN: f(blend::Lighten{}); break;
    case BlendMode::DARKEN: f(blend::Darken{}); break;
    case BlendMode::ALPHA: f(blend::Alpha{}); break;
    case BlendMode::ERASE: f(blend::Erase{}); break;
    case BlendMode::OVERLAY: f(blend::Overlay{}); break;
    case BlendMode::HARDLIGHT: f(blend::HardLight{}); break;
    case BlendMode::INVERT: f(blend::Invert{}); break;
    // NORMAL and each mode without a case of its own end up here.
    default: f(blend::Normal{}); break;
    }
}

// A pixel centre on an edge belongs to the triangle when the edge is a top
// or a left one (edges run clockwise on screen after orientation).
bool topLeft(double ex, double ey) { return (ey == 0 && ex > 0) || ey < 0; }

} // namespace

Rgba sampleTexture(const BitmapData& tex, double u, double v, ShaderFilter filter, ShaderWrap wrap) {
    int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0) return {};
    const std::uint32_t* px = tex.pixels();
    if (filter == ShaderFilter::NEAREST) {
        int x = wrapIndex(static_cast<int>(std::floor(u)), w, wrap);
        int y = wrapIndex(static_cast<int>(std::floor(v)), h, wrap);
        return unpackPremultiplied(px[y * w + x]);
    }
    // Texel centres lie at half positions, hence the shift. At u = 2.5 the fraction is 0 and texel
    // 2 comes back unmixed; at u = 3.0 it is 0.5, an even mix of texels 2 and 3.
    double fx = u - 0.5, fy = v - 0.5;
    double x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = static_cast<float>(fx - x0f), ty = static_cast<float>(fy - y0f);
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    // Both neighbours are wrapped separately, so at a border REPEAT mixes with the opposite side
    // and CLAMP with the edge texel itself.
    int xa = wrapIndex(x0, w, wrap), xb = wrapIndex(x0 + 1, w, wrap);
    int ya = wrapIndex(y0, h, wrap), yb = wrapIndex(y0 + 1, h, wrap);
    Rgba c00 = unpackPremultiplied(px[ya * w + xa]), c10 = unpackPremultiplied(px[ya * w + xb]);
    Rgba c01 = unpackPremultiplied(px[yb * w + xa]), c11 = unpackPremultiplied(px[yb * w + xb]);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    auto mix = [&](const Rgba& a, const Rgba& b, float t) {
        return Rgba{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
    };
    return mix(mix(c00, c10, tx), mix(c01, c11, tx), ty);
}

// The pixel pointer and row width are read once here, so the target must outlive the rasterizer
// and keep its pixel storage meanwhile.
SoftwareRasterizer::SoftwareRasterizer(BitmapData& target, const std::optional<Rectangle>& clip, BlendMode blend)
    : target_(target), blend_(blend), pixels_(target.pixels()), stride_(target.width()) {
    clipX0_ = 0; clipY0_ = 0; clipX1_ = target.width(); clipY1_ = target.height();
    if (clip) {
        // Just pixels wholly inside the clip remain: 2.5 to 6.5 leaves pixels 3, 4 and 5. The
        // small tolerance keeps an edge such as 10.0000000001, off by rounding, from losing a
        // column.
        clipX0_ = std::max(clipX0_, static_cast<int>(std::ceil(clip->x - 1e-9)));
        clipY0_ = std::max(clipY0_, static_cast<int>(std::ceil(clip->y - 1e-9)));
        clipX1_ = std::min(clipX1_, static_cast<int>(std::floor(clip->right() + 1e-9)));
        clipY1_ = std::min(clipY1_, static_cast<int>(std::floor(clip->bottom() + 1e-9)));
    }
}

template <class Blend, class Shade>
void SoftwareRasterizer::fill(const double* xs, const double* ys, Blend blend, Shade shade) {
    // Twice the signed area, positive for clockwise corners with y pointing down. Flat triangles
    // have nothing to fill, and NaN or infinite areas must leave before the divisions and integer
    // casts below.
    double area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0 || !std::isfinite(area)) return;
    int order[3] = {0, 1, 2};
    // Puts the corners in clockwise order, so that inside weights are positive and topLeft sees
    // edges in the direction it expects. order remembers which original vertex each corner was.
    if (area < 0) {
        std::swap(order[1], order[2]);
        area = -area;
    }
    double X[3], Y[3];
    for (int i = 0; i < 3; ++i) { X[i] = xs[order[i]]; Y[i] = ys[order[i]]; }
    // The bounding box cut to the clip; x1 and y1 are exclusive.
    int x0 = std::max(clipX0_, static_cast<int>(std::floor(std::min({X[0], X[1], X[2]}))));
    int x1 = std::min(clipX1_, static_cast<int>(std::ceil(std::max({X[0], X[1], X[2]}))));
    int y0 = std::max(clipY0_, static_cast<int>(std::floor(std::min({Y[0], Y[1], Y[2]}))));
    int y1 = std::min(clipY1_, static_cast<int>(std::ceil(std::max({Y[0], Y[1], Y[2]}))));
    if (x0 >= x1 || y0 >= y1) return;
    // Edge i runs from vertex i+1 to i+2; its function is the weight of vertex i.
    double ea[3], eb[3], ec[3];
    bool tl[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        // Coefficients of the edge function ea * x + eb * y + ec. For (0,0), (4,0), (0,4) the
        // centre (0.5, 0.5) gets 12, 2 and 2, which add up to the doubled area 16, so the weights
        // are 0.75, 0.125 and 0.125.
        ea[i] = Y[j] - Y[k];
        eb[i] = X[k] - X[j];
        ec[i] = X[j] * Y[k] - X[k] * Y[j];
        tl[i] = topLeft(X[k] - X[j], Y[k] - Y[j]);
    }
    double inv = 1.0 / area;
    for (int py = y0; py < y1; ++py) {
        double cy = py + 0.5;
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(py) * stride_;
        for (int px = x0; px < x1; ++px) {
            double cx = px + 0.5;
            double w[3];
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                w[i] = ea[i] * cx + eb[i] * cy + ec[i];
                // Two triangles sharing an edge run it in opposite directions, so a centre exactly
                // on it passes in one of them. Otherwise a translucent quad would show its
                // diagonal blended twice or left out.
                inside = w[i] > 0 || (w[i] == 0 && tl[i]);
            }
            if (!inside) continue;
            double bw[3];
            // Returns the weights to the caller's vertex order, undoing the swap above.
            for (int i = 0; i < 3; ++i) bw[order[i]] = w[i] * inv;
            std::uint32_t src = shade(bw, cx, cy);
            // A fully transparent source leaves the target unchanged in these three modes, so the
            // blend is skipped; the other modes still run theirs.
            if (src == 0 && (blend_ == BlendMode::NORMAL || blend_ == BlendMode::ADD || blend_ == BlendMode::SCREEN))
                continue;
            row[px] = blend(src, row[px]);
        }
    }
}

void SoftwareRasterizer::solidTriangle(double x0, double y0, double x1, double y1, double x2, double y2,
                                       std::uint32_t premul) {
    double xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    withBlend(blend_, [&](auto blend) { fill(xs, ys, blend, [premul](const double*, double, double) { return premul; }); });
    target_.markChanged();
}

void SoftwareRasterizer::solidRect(double x0, double y0, double x1, double y1, std::uint32_t premul) {
    // A mirroring matrix can deliver the corners reversed.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Pixels whose centres lie inside (a centre on the left or top edge counts).
    int l = std::max(clipX0_, static_cast<int>(std::ceil(x0 - 0.5)));
    // The same rounding on both sides makes touching rectangles meet without gap or overlap: an
    // edge at 1.5 ends one before pixel 1 and starts the next with it.
    int r = std::min(clipX1_, static_cast<int>(std::ceil(x1 - 0.5)));
    int t = std::max(clipY0_, static_cast<int>(std::ceil(y0 - 0.5)));
    int b = std::min(clipY1_, static_cast<int>(std::ceil(y1 - 0.5)));
    if (l >= r || t >= b) return;
    withBlend(blend_, [&](auto blend) {
        for (int y = t; y < b; ++y) {
            std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
            for (int x = l; x < r; ++x) row[x] = blend(premul, row[x]);
        }
    });
    target_.markChanged();
}

void SoftwareRasterizer::texturedTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                          const BitmapData& texture, ShaderFilter filter, ShaderWrap wrap) {
    double xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
    const RasterVertex* v[3] = {&a, &b, &c};
    // Exact comparison is enough: a false mismatch merely costs the slower path for the same
    // shading.
    auto same = [](const ShadeParams& p, const ShadeParams& q) {
        return p.hasTransform == q.hasTransform && p.useColor == q.useColor && p.alpha == q.alpha &&
               std::equal(p.mult, p.mult + 4, q.mult) && std::equal(p.off, p.off + 4, q.off);
    };
    bool uniform = same(a.shade, b.shade) && same(a.shade, c.shade);
    auto shade = [&](const double* w, double, double) {
        double u = w[0] * v[0]->u + w[1] * v[1]->u + w[2] * v[2]->u;
        double t = w[0] * v[0]->v + w[1] * v[1]->v + w[2] * v[2]->v;
        Rgba texel = sampleTexture(texture, u, t, filter, wrap);
        if (uniform) return packPremultiplied(shadeTexel(texel, a.shade));
        // The two flags come from vertex a; just the alpha, multipliers and offsets are
        // interpolated.
        ShadeParams s = a.shade;
        s.alpha = static_cast<float>(w[0] * a.shade.alpha + w[1] * b.shade.alpha + w[2] * c.shade.alpha);
        for (int i = 0; i < 4; ++i) {
            s.mult[i] = static_cast<float>(w[0] * a.shade.mult[i] + w[1] * b.shade.mult[i] + w[2] * c.shade.mult[i]);
            s.off[i] = static_cast<float>(w[0] * a.shade.off[i] + w[1] * b.shade.off[i] + w[2] * c.shade.off[i]);
        }
        return packPremultiplied(shadeTexel(texel, s));
    };
    withBlend(blend_, [&](auto blend) { fill(xs, ys, blend, shade); });
    target_.markChanged();
}

} // namespace platform
