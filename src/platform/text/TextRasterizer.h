#pragma once

#include "platform/display/BitmapData.h"
#include "platform/text/TextLayout.h"

namespace platform {

// Draws laid-out text into a bitmap: glyph coverage in the text colour,
// source-over, clipped to the field (fieldWidth x fieldHeight at the matrix
// origin) and to clipRect. A translation (fractional too) is drawn directly;
// any other matrix or blend mode goes through a bitmap of the field.
class TextRasterizer {
public:
    static void draw(BitmapData& target, const TextLayoutResult& layout, double fieldWidth, double fieldHeight,
                     const Matrix& matrix, const ColorTransform* colorTransform = nullptr,
                     BlendMode blendMode = BlendMode::NORMAL, const Rectangle* clipRect = nullptr,
                     bool smoothing = true);
    // The text at `scale` times the field's size, its glyphs drawn at that
    // size rather than stretched, the field's origin at (tx, ty) of target.
    static void drawScaled(BitmapData& target, const TextLayoutResult& layout, double fieldWidth,
                           double fieldHeight, double scale, double tx, double ty);
};

} // namespace platform
