#include "platform/text/FontFace.h"

#include "platform/text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>

#include <cmath>
#include <cstring>

namespace platform {

FontFace::FontFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int faceIndex, double size)
    : bytes_(std::move(bytes)), size_(size) {
    FT_Library lib = freeTypeLibrary();
    if (!lib || !bytes_ || bytes_->empty()) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, bytes_->data(), static_cast<FT_Long>(bytes_->size()), faceIndex, &face) != 0) return;
    if (!FT_IS_SCALABLE(face) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    const FT_Size_Metrics& m = face->size->metrics;
    ascent_ = m.ascender / 64.0;
    descent_ = -m.descender / 64.0;
    underlinePos_ = -FT_MulFix(face->underline_position, m.y_scale) / 64.0;
    underlineThickness_ = std::max(1.0, std::round(FT_MulFix(face->underline_thickness, m.y_scale) / 64.0));
    hb_ = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(hb_, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
}

FontFace::~FontFace() {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

const GlyphImage& FontFace::glyph(std::uint32_t glyphIndex, bool synthBold, bool synthItalic, int subX, int subY) {
    auto key = std::make_tuple(glyphIndex, synthBold, synthItalic, subX, subY);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    GlyphImage& img = cache_[key];
    if (!face_ || FT_Load_Glyph(face_, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return img;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return img;
    if (synthBold) FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(emboldenAdvance() * 64));
    if (synthItalic) FT_GlyphSlot_Oblique(slot);
    FT_Outline_Translate(&slot->outline, subX * 16, -subY * 16);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return img;
    const FT_Bitmap& bm = slot->bitmap;
    img.width = static_cast<int>(bm.width);
    img.height = static_cast<int>(bm.rows);
    img.left = slot->bitmap_left;
    img.top = slot->bitmap_top;
    img.coverage.resize(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::memcpy(img.coverage.data() + static_cast<std::size_t>(y) * img.width, row, static_cast<std::size_t>(img.width));
    }
    return img;
}

} // namespace platform
