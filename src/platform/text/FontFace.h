#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace platform {

class Font;

// Coverage of one rendered glyph: `left`/`top` place it against the pen
// position on the baseline (top grows upwards, as in FreeType).
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

// A font at one pixel size: FreeType face (hinted, anti-aliased), HarfBuzz
// font for shaping, metrics in whole pixels and a cache of rendered glyphs.
//
// A pixel font (every outline point on a coarse grid of square font pixels)
// is drawn grid-fitted instead: unhinted, each point rounded to a whole
// device pixel, from a pen on a whole pixel. At sizes that are no multiple of
// its grid each font pixel then covers one or more whole pixels, where
// smoothing would blur it and the hinter break up letters.
class FontFace {
public:
    // owner: the font whose other sizes scaled() hands out (may be null).
    FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, double size,
             Font* owner = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool valid() const { return face_ != nullptr; }
    double size() const { return size_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double underlinePosition() const { return underlinePos_; }
    double underlineThickness() const { return underlineThickness_; }
    // Extra advance of a synthetic bold glyph.
    double emboldenAdvance() const { return size_ / 24.0; }

    hb_font_t* hbFont() const { return hb_; }
    // Glyph coverage at a pen offset of (subX, subY) quarter pixels.
    const GlyphImage& glyph(std::uint32_t glyphIndex, bool synthBold, bool synthItalic, int subX, int subY);

    // Font pixels per em of a pixel font; 0 for any other font.
    int pixelGrid() const { return pixelGrid_; }
    // The same font at size() * factor, to draw with until the next call
    // (this face without an owner).
    FontFace& scaled(double factor);

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    Font* owner_;
    double size_;
    int pixelGrid_ = 0;
    double ascent_ = 0, descent_ = 0, underlinePos_ = 0, underlineThickness_ = 1;
    std::map<std::tuple<std::uint32_t, bool, bool, int, int>, GlyphImage> cache_;
};

} // namespace platform
