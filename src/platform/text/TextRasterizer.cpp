#include "platform/text/TextRasterizer.h"

#include "platform/text/FontFace.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Paint {
    std::uint32_t r, g, b;  // 0..255
    double alpha;           // 0..1
};

Paint paintFor(std::uint32_t rgb, const ColorTransform* ct) {
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF, a = 255;
    if (ct) {
        r = r * ct->redMultiplier + ct->redOffset;
        g = g * ct->greenMultiplier + ct->greenOffset;
        b = b * ct->blueMultiplier + ct->blueOffset;
        a = a * ct->alphaMultiplier + ct->alphaOffset;
    }
    auto clamp8 = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {clamp8(r), clamp8(g), clamp8(b), clamp8(a) / 255.0};
}

// Integer pixel window that drawing may touch.
struct Window {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Source-over of one coverage value onto a premultiplied pixel.
inline void blend(std::uint32_t& dst, const Paint& p, unsigned coverage, bool opaque) {
    unsigned sa = static_cast<unsigned>(std::lround(p.alpha * coverage));
    if (sa == 0) return;
    unsigned inv = 255 - sa;
    auto ch = [&](int shift, unsigned src) {
        unsigned d = (dst >> shift) & 0xFF;
        return std::min(255u, (src * sa + 127) / 255 + (d * inv + 127) / 255);
    };
    unsigned a = opaque ? 255u : ch(24, 255);
    dst = (a << 24) | (ch(16, p.r) << 16) | (ch(8, p.g) << 8) | ch(0, p.b);
}

void blitGlyph(BitmapData& target, const GlyphImage& img, int ox, int oy, const Paint& paint, const Window& w) {
    std::uint32_t* px = target.pixels();
    int stride = target.width();
    bool opaque = !target.transparent();
    for (int y = 0; y < img.height; ++y) {
        int ty = oy + y;
        if (ty < w.y0 || ty >= w.y1) continue;
        for (int x = 0; x < img.width; ++x) {
            int tx = ox + x;
            if (tx < w.x0 || tx >= w.x1) continue;
            unsigned c = img.coverage[static_cast<std::size_t>(y) * img.width + x];
            if (c) blend(px[static_cast<std::size_t>(ty) * stride + tx], paint, c, opaque);
        }
    }
}

void fillRun(BitmapData& target, int x0, int x1, int y0, int y1, const Paint& paint, const Window& w) {
    std::uint32_t* px = target.pixels();
    bool opaque = !target.transparent();
    for (int y = std::max(y0, w.y0); y < std::min(y1, w.y1); ++y)
        for (int x = std::max(x0, w.x0); x < std::min(x1, w.x1); ++x)
            blend(px[static_cast<std::size_t>(y) * target.width() + x], paint, 255, opaque);
}

void drawTranslated(BitmapData& target, const TextLayoutResult& layout, double fieldW, double fieldH, double tx,
                    double ty, const ColorTransform* ct, const Rectangle* clip) {
    Window w{static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty)),
             static_cast<int>(std::lround(tx + fieldW)), static_cast<int>(std::lround(ty + fieldH))};
    w.x0 = std::max(w.x0, 0);
    w.y0 = std::max(w.y0, 0);
    w.x1 = std::min(w.x1, target.width());
    w.y1 = std::min(w.y1, target.height());
    if (clip) {
        w.x0 = std::max(w.x0, static_cast<int>(std::ceil(clip->left())));
        w.y0 = std::max(w.y0, static_cast<int>(std::ceil(clip->top())));
        w.x1 = std::min(w.x1, static_cast<int>(std::floor(clip->right())));
        w.y1 = std::min(w.y1, static_cast<int>(std::floor(clip->bottom())));
    }
    if (w.empty()) return;
    for (const LayoutGlyph& g : layout.glyphs) {
        if (!g.face || !g.face->valid()) continue;
        double gx = tx + g.x, gy = ty + g.baseline;
        int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        int sx = static_cast<int>(std::lround((gx - ix) * 4)), sy = static_cast<int>(std::lround((gy - iy) * 4));
        if (sx == 4) { ++ix; sx = 0; }
        if (sy == 4) { ++iy; sy = 0; }
        const GlyphImage& img = g.face->glyph(g.glyph, g.synthBold, g.synthItalic, sx, sy);
        if (img.coverage.empty()) continue;
        blitGlyph(target, img, ix + img.left, iy - img.top, paintFor(g.color, ct), w);
    }
    for (const LayoutUnderline& u : layout.underlines) {
        int y0 = static_cast<int>(std::lround(ty + u.y));
        fillRun(target, static_cast<int>(std::lround(tx + u.x0)), static_cast<int>(std::lround(tx + u.x1)), y0,
                y0 + static_cast<int>(u.thickness), paintFor(u.color, ct), w);
    }
    target.markChanged();
}

} // namespace

void TextRasterizer::draw(BitmapData& target, const TextLayoutResult& layout, double fieldWidth, double fieldHeight,
                          const Matrix& m, const ColorTransform* ct, BlendMode blendMode, const Rectangle* clipRect,
                          bool smoothing) {
    if (target.disposed() || target.width() == 0 || fieldWidth <= 0 || fieldHeight <= 0) return;
    bool translation = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    if (translation && blendMode == BlendMode::NORMAL && std::isfinite(m.tx) && std::isfinite(m.ty)) {
        drawTranslated(target, layout, fieldWidth, fieldHeight, m.tx, m.ty, ct, clipRect);
        return;
    }
    int w = static_cast<int>(std::ceil(fieldWidth)), h = static_cast<int>(std::ceil(fieldHeight));
    if (w > BitmapData::kMaxSide || h > BitmapData::kMaxSide) return;
    BitmapData field(w, h, true, 0);
    drawTranslated(field, layout, fieldWidth, fieldHeight, 0, 0, nullptr, nullptr);
    target.draw(field, &m, ct, blendMode, clipRect, smoothing);
}

} // namespace platform
