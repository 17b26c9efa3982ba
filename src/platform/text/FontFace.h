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
class FontFace {
public:
    FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, double size);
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

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    double size_;
    double ascent_ = 0, descent_ = 0, underlinePos_ = 0, underlineThickness_ = 1;
    std::map<std::tuple<std::uint32_t, bool, bool, int, int>, GlyphImage> cache_;
};

} // namespace platform
