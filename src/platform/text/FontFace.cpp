/*
 * Opens a font at one size with FreeType, gives HarfBuzz a view of it for shaping and renders
 * glyphs into cached coverage images. The constructor either completes the face, metrics and
 * shaping font or leaves the object invalid, in which case glyph returns empty images. The first
 * valid face of a Font works out whether it is a pixel font and stores the answer in the owner for
 * its other sizes. That answer decides whether glyph hints the outline or snaps it to whole
 * pixels.
 */
#include "platform/text/FontFace.h"

#include "platform/text/Font.h"
#include "platform/text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Font pixels per em when the outlines of the face's letters and digits are
// made of straight edges on one grid of square pixels (a pixel font), else 0.
// A unit or two off the grid is allowed: such fonts are often converted with
// small slips.
int findPixelGrid(FT_Face face) {
    const double em = face->units_per_EM;
    if (em <= 0) return 0;
    std::vector<FT_Vector> points;
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"; *c; ++c) {
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
        // Letters the font lacks are passed over, so a font with part of the alphabet can still
        // qualify. Coordinates are read unscaled, in font units.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) continue;
        const FT_Outline& o = face->glyph->outline;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
        for (int i = 0; i < o.n_points; ++i) {
            if (FT_CURVE_TAG(o.tags[i]) != FT_CURVE_TAG_ON) return 0;
            points.push_back(o.points[i]);
        }
    }
    // A handful of points could fit some grid by chance.
    if (points.size() < 40) return 0;
    const double slack = 2.0;
    auto onGrid = [&](double step, auto coordinate) {
        const double origin = coordinate(points[0]);
        for (const FT_Vector& p : points) {
            // remainder gives the signed distance to the nearest grid line. With a step of 125, an
            // offset of 249 gives -1 and passes, while 200 gives -50 and fails.
            const double off = std::remainder(coordinate(p) - origin, step);
            if (std::abs(off) > slack) return false;
        }
        return true;
    };
    // Counting up finds the coarsest grid first: points on 8 pixels per em also fit 16, and 8 is
    // the answer wanted.
    for (int perEm = 4; perEm <= 32; ++perEm) {
        const double step = em / perEm;
        if (onGrid(step, [](const FT_Vector& p) { return static_cast<double>(p.x); }) &&
            onGrid(step, [](const FT_Vector& p) { return static_cast<double>(p.y); }))
            return perEm;
    }
    return 0;
}

} // namespace

FontFace::FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, double size, Font* owner)
    : bytes_(std::move(bytes)), owner_(owner), size_(size) {
    FT_Library lib = freeTypeLibrary();
    if (!lib || !bytes_ || bytes_->empty()) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, bytes_->data(), static_cast<FT_Long>(bytes_->size()), faceIndex, &face) != 0) return;
    // At 72 dpi a point is a pixel, and sizes are passed in 64ths: 12.5 becomes 800.
    if (!FT_IS_SCALABLE(face) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    if (owner_ && owner_->pixelGrid_) {
        pixelGrid_ = *owner_->pixelGrid_;
    } else {
        pixelGrid_ = findPixelGrid(face);
        if (owner_) owner_->pixelGrid_ = pixelGrid_;
    }
    const FT_Size_Metrics& m = face->size->metrics;
    ascent_ = m.ascender / 64.0;
    // FreeType measures upwards from the baseline, so the descender is normally negative; it is
    // flipped into a distance below. The underline position is flipped likewise: -100 of 1000
    // units at 16 pixels scales to -102 64ths, or 1.59 pixels down.
    descent_ = -m.descender / 64.0;
    underlinePos_ = -FT_MulFix(face->underline_position, m.y_scale) / 64.0;
    underlineThickness_ = std::max(1.0, std::round(FT_MulFix(face->underline_thickness, m.y_scale) / 64.0));
    // HarfBuzz takes its scale from the face, so the size must be set before this. It also holds
    // its own reference to the face, and the destructor therefore releases both.
    hb_ = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(hb_, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
}

FontFace& FontFace::scaled(double factor) {
    if (!owner_ || factor == 1) return *this;
    return owner_->drawingFace(size_ * factor);
}

FontFace::~FontFace() {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

const GlyphImage& FontFace::glyph(std::uint32_t glyphIndex, bool synthBold, bool synthItalic, int subX, int subY) {
    auto key = std::make_tuple(glyphIndex, synthBold, synthItalic, subX, subY);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // The entry is made before rendering, so a glyph that fails stays cached as an empty image and
    // is not tried again. Map entries do not move, so returned references survive later
    // insertions.
    GlyphImage& img = cache_[key];
    const FT_Int32 hinting = pixelGrid_ ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT;
    if (!face_ || FT_Load_Glyph(face_, glyphIndex, hinting | FT_LOAD_NO_BITMAP) != 0) return img;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return img;
    if (synthBold) FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(emboldenAdvance() * 64));
    if (synthItalic) FT_GlyphSlot_Oblique(slot);
    // A quarter pixel is 16 of FreeType's 64ths, so subX 3 shifts by 48, or 0.75 pixel. The minus
    // turns a downward offset into the outline's upward axis.
    FT_Outline_Translate(&slot->outline, subX * 16, -subY * 16);
    if (pixelGrid_) {
        // Every edge on a pixel boundary: whole pixels, nothing in between.
        FT_Outline& o = slot->outline;
        for (int i = 0; i < o.n_points; ++i) {
            // Adding 32 and clearing the low six bits rounds to the nearest multiple of 64: 40
            // becomes 64, 31 becomes 0 and -40 becomes -64.
            o.points[i].x = (o.points[i].x + 32) & ~static_cast<FT_Pos>(63);
            o.points[i].y = (o.points[i].y + 32) & ~static_cast<FT_Pos>(63);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return img;
    const FT_Bitmap& bm = slot->bitmap;
    img.width = static_cast<int>(bm.width);
    img.height = static_cast<int>(bm.rows);
    img.left = slot->bitmap_left;
    img.top = slot->bitmap_top;
    img.coverage.resize(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        // Rows in the bitmap lie pitch bytes apart, which can be more than the width, so they are
        // copied one by one. The copy is needed because the slot's bitmap is replaced by the next
        // glyph loaded.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::memcpy(img.coverage.data() + static_cast<std::size_t>(y) * img.width, row, static_cast<std::size_t>(img.width));
    }
    return img;
}

} // namespace platform
