/*
 * Draws a finished layout into a bitmap. An unrotated, unscaled normal draw, or one at an even
 * scale, blends glyph coverage straight into the target; other matrices and blend modes go through
 * a temporary bitmap that the target then draws. Glyph positions are rounded to quarter pixels,
 * and drawing is cut to the field box, the target and the clip. Glyph pixels are blended four at a
 * time with SSE2 or singly through tables, with the same rounding, so both give equal results.
 */
#include "platform/text/TextRasterizer.h"

#include "platform/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

struct Paint {
    // Colour before multiplication by alpha; the blending multiplies it in.
    std::uint32_t r, g, b;  // 0..255
    std::uint32_t a;        // 0..255
    bool operator==(const Paint&) const = default;
};

Paint paintFor(std::uint32_t rgb, const ColorTransform* ct) {
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF, a = 255;
    if (ct) {
        r = r * ct->redMultiplier + ct->redOffset;
        g = g * ct->greenMultiplier + ct->greenOffset;
        b = b * ct->blueMultiplier + ct->blueOffset;
        a = a * ct->alphaMultiplier + ct->alphaOffset;
    }
    // Clamped before the conversion, since a negative value would not survive the cast to
    // unsigned.
    auto clamp8 = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {clamp8(r), clamp8(g), clamp8(b), clamp8(a)};
}

// Integer pixel window that drawing may touch.
struct Window {
    // x1 and y1 lie one past the last pixel.
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Source-over of one paint at each of the 256 coverage levels onto
// premultiplied pixels. Per channel the result is
//   round(src * sa / 255) + round(dst * (255 - sa) / 255),  sa = round(alpha * coverage / 255),
// which never exceeds 255; both terms are tabled or computed two channels
// at a time, so a glyph pixel costs two multiplies.
class CoverageBlender {
public:
    void setPaint(const Paint& p) {
        // Filling 256 entries is worth skipping when the paint repeats. ready_ is needed because
        // the initial paint_ equals a fully transparent black although the tables are not filled
        // yet.
        if (ready_ && p == paint_) return;
        paint_ = p;
        ready_ = true;
        for (unsigned c = 0; c < 256; ++c) {
            // Rounds a * c / 255 in integers: 128 * 128 is 16384, and (32768 + 255) / 510 gives 64
            // for the exact 64.25.
            unsigned sa = (2 * p.a * c + 255) / 510;
            auto term = [sa](unsigned channel) { return (channel * sa + 127) / 255; };
            src_[c] = (term(255) << 24) | (term(p.r) << 16) | (term(p.g) << 8) | term(p.b);
            inv_[c] = static_cast<std::uint8_t>(255 - sa);
        }
    }

    const Paint& paint() const { return paint_; }

    void blend(std::uint32_t& dst, unsigned coverage, bool opaque) const {
        unsigned inv = inv_[coverage];
        // The source alpha rounds to zero here, so the pixel stays as it is.
        if (inv == 255) return;
        std::uint32_t rb = scale2(dst & 0x00FF00FFu, inv);
        std::uint32_t ag = scale2((dst >> 8) & 0x00FF00FFu, inv);
        std::uint32_t out = src_[coverage] + (rb | (ag << 8));
        dst = opaque ? out | 0xFF000000u : out;
    }

private:
    // round(lane * k / 255) for the two 8-bit lanes of x (bits 0-7 and 16-23).
    static std::uint32_t scale2(std::uint32_t x, unsigned k) {
        // Multiplies two channels at once. A lane reaches at most 255 * 255 + 128 = 65153, which
        // fits its 16 bits, so nothing carries into the other. For 200 * 128 the lane holds 25728,
        // adding its high byte 100 gives 25828, and the shift leaves 100.
        std::uint32_t t = x * k + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    }

    Paint paint_{};
    bool ready_ = false;
    std::uint32_t src_[256];
    std::uint8_t inv_[256];
};

#if defined(__SSE2__)
// round(x / 255) in each unsigned 16-bit lane, for x up to 255 * 255.
inline __m128i div255(__m128i x) {
    // The same steps as scale2; the largest sum is 65153 + 254, still inside an unsigned 16-bit
    // lane.
    __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The blender's sum for four pixels at once, branch-free (coverage 0 gives
// the pixel back unchanged): the same rounding in 16-bit lanes.
inline void blend4(std::uint32_t* dst, const std::uint8_t* coverage, const Paint& p, bool opaque) {
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t c4;
    // Copied because four coverage bytes need not lie on an aligned address.
    std::memcpy(&c4, coverage, 4);
    __m128i sa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c4)), zero);
    if (p.a != 255) sa = div255(_mm_mullo_epi16(sa, _mm_set1_epi16(static_cast<short>(p.a))));
    // Repeats each coverage for its pixel's four channels: saLo serves pixels 0 and 1, saHi pixels
    // 2 and 3.
    const __m128i pairs = _mm_unpacklo_epi16(sa, sa);
    const __m128i saLo = _mm_unpacklo_epi32(pairs, pairs), saHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i full = _mm_set1_epi16(255);
    // Listed from the highest lane down, to match pixels stored as blue, green, red, alpha. The
    // alpha lane holds 255, so after scaling it is the source alpha itself.
    const __m128i src = _mm_set_epi16(255, static_cast<short>(p.r), static_cast<short>(p.g), static_cast<short>(p.b),
                                      255, static_cast<short>(p.r), static_cast<short>(p.g), static_cast<short>(p.b));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(src, saLo)),
                               div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, saLo))));
    __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(src, saHi)),
                               div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, saHi))));
    __m128i out = _mm_packus_epi16(lo, hi);
    if (opaque) out = _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

void blitGlyph(BitmapData& target, const GlyphImage& img, int ox, int oy, const CoverageBlender& blender,
               const Paint& paint, const Window& w) {
    std::uint32_t* px = target.pixels();
    const int stride = target.width();
    const bool opaque = !target.transparent();
    // Window bounds are turned into image coordinates: an image at ox = -3 in a window starting at
    // 0 begins with its column 3.
    const int xb = std::max(0, w.x0 - ox), xe = std::min(img.width, w.x1 - ox);
    const int yb = std::max(0, w.y0 - oy), ye = std::min(img.height, w.y1 - oy);
    for (int y = yb; y < ye; ++y) {
        const std::uint8_t* cov = &img.coverage[static_cast<std::size_t>(y) * img.width];
        std::uint32_t* row = px + static_cast<std::size_t>(oy + y) * stride + ox;
        int x = xb;
#if defined(__SSE2__)
        // Whole groups of four go here; the up to three pixels left over go through the tables
        // below.
        for (; x + 4 <= xe; x += 4) blend4(row + x, cov + x, paint, opaque);
#else
        (void)paint;
#endif
        for (; x < xe; ++x)
            if (unsigned c = cov[x]) blender.blend(row[x], c, opaque);
    }
}

void fillRun(BitmapData& target, int x0, int x1, int y0, int y1, const CoverageBlender& blender, const Window& w) {
    std::uint32_t* px = target.pixels();
    bool opaque = !target.transparent();
    for (int y = std::max(y0, w.y0); y < std::min(y1, w.y1); ++y)
        for (int x = std::max(x0, w.x0); x < std::min(x1, w.x1); ++x)
            blender.blend(px[static_cast<std::size_t>(y) * target.width() + x], 255, opaque);
}

// The layout at `scale` times its size (glyphs of the font at that size),
// its origin at (tx, ty).
void drawTranslated(BitmapData& target, const TextLayoutResult& layout, double fieldW, double fieldH, double tx,
                    double ty, const ColorTransform* ct, const Rectangle* clip, double scale = 1) {
    // The field box, rounded to whole pixels, also cuts glyphs that reach beyond it.
    Window w{static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty)),
             static_cast<int>(std::lround(tx + fieldW * scale)), static_cast<int>(std::lround(ty + fieldH * scale))};
    w.x0 = std::max(w.x0, 0);
    w.y0 = std::max(w.y0, 0);
    w.x1 = std::min(w.x1, target.width());
    w.y1 = std::min(w.y1, target.height());
    if (clip) {
        // Rounded inwards, so just pixels wholly inside the clip are drawn: edges at 1.5 and 5.5
        // leave pixels 2 to 4.
        w.x0 = std::max(w.x0, static_cast<int>(std::ceil(clip->left())));
        w.y0 = std::max(w.y0, static_cast<int>(std::ceil(clip->top())));
        w.x1 = std::min(w.x1, static_cast<int>(std::floor(clip->right())));
        w.y1 = std::min(w.y1, static_cast<int>(std::floor(clip->bottom())));
    }
    if (w.empty()) return;
    CoverageBlender blender;
    bool painted = false;
    // Comparing the raw colour avoids running the colour transform again for each glyph of one
    // colour.
    std::uint32_t paintedColor = 0;
    for (const LayoutGlyph& g : layout.glyphs) {
        if (!g.face || !g.face->valid()) continue;
        FontFace& face = g.face->scaled(scale);
        if (!face.valid()) continue;
        double gx = tx + g.x * scale, gy = ty + g.baseline * scale;
        int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        // Nearest quarter pixel; the fractions are never negative. A pixel
        // font's pen goes to the nearest whole pixel.
        int sx = static_cast<int>((gx - ix) * 4 + 0.5), sy = static_cast<int>((gy - iy) * 4 + 0.5);
        if (face.pixelGrid()) {
            sx = sx >= 2 ? 4 : 0;
            sy = sy >= 2 ? 4 : 0;
        }
        if (sx == 4) { ++ix; sx = 0; }
        if (sy == 4) { ++iy; sy = 0; }
        const GlyphImage& img = face.glyph(g.glyph, g.synthBold, g.synthItalic, sx, sy);
        // Glyphs without pixels, such as spaces, end here, before any paint is prepared.
        if (img.coverage.empty()) continue;
        if (!painted || g.color != paintedColor) {
            blender.setPaint(paintFor(g.color, ct));
            painted = true;
            paintedColor = g.color;
        }
        // left and top place the image relative to the pen; top is measured up from the baseline,
        // so it is subtracted.
        blitGlyph(target, img, ix + img.left, iy - img.top, blender, blender.paint(), w);
    }
    for (const LayoutUnderline& u : layout.underlines) {
        // The top is rounded once and the thickness separately, with a minimum of one pixel, so a
        // thickness of 0.4 still shows and equal underlines stay equally thick wherever they fall.
        int y0 = static_cast<int>(std::lround(ty + u.y * scale));
        blender.setPaint(paintFor(u.color, ct));
        fillRun(target, static_cast<int>(std::lround(tx + u.x0 * scale)), static_cast<int>(std::lround(tx + u.x1 * scale)),
                y0, y0 + std::max(1, static_cast<int>(std::lround(u.thickness * scale))), blender, w);
    }
    target.markChanged();
}

} // namespace

void TextRasterizer::drawScaled(BitmapData& target, const TextLayoutResult& layout, double fieldWidth,
                                double fieldHeight, double scale, double tx, double ty) {
    // Written as a negation so that a NaN scale is turned away as well.
    if (target.disposed() || target.width() == 0 || fieldWidth <= 0 || fieldHeight <= 0 || !(scale > 0)) return;
    drawTranslated(target, layout, fieldWidth, fieldHeight, tx, ty, nullptr, nullptr, scale);
}

void TextRasterizer::draw(BitmapData& target, const TextLayoutResult& layout, double fieldWidth, double fieldHeight,
                          const Matrix& m, const ColorTransform* ct, BlendMode blendMode, const Rectangle* clipRect,
                          bool smoothing) {
    if (target.disposed() || target.width() == 0 || fieldWidth <= 0 || fieldHeight <= 0) return;
    bool translation = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    // Blending straight into the target covers normal mode alone, so other modes take the longer
    // path even for a plain shift.
    if (translation && blendMode == BlendMode::NORMAL && std::isfinite(m.tx) && std::isfinite(m.ty)) {
        drawTranslated(target, layout, fieldWidth, fieldHeight, m.tx, m.ty, ct, clipRect);
        return;
    }
    int w = static_cast<int>(std::ceil(fieldWidth)), h = static_cast<int>(std::ceil(fieldHeight));
    if (w > BitmapData::kMaxSide || h > BitmapData::kMaxSide) return;
    BitmapData field(w, h, true, 0);
    // Drawn without colour transform or clip, because target.draw() receives both along with the
    // matrix; giving them here too would apply them twice.
    drawTranslated(field, layout, fieldWidth, fieldHeight, 0, 0, nullptr, nullptr);
    target.draw(field, &m, ct, blendMode, clipRect, smoothing);
}

} // namespace platform
