#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class BitmapData;

// Anything BitmapData::draw accepts: bitmaps themselves, and display objects,
// which the CPU renderer composites.
class IBitmapDrawable {
public:
    virtual ~IBitmapDrawable() = default;

    // Composites this source into target. matrix maps source to target
    // pixels; colorTransform may be null; clipRect (target pixels) may be null.
    virtual void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                          BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const = 0;
};

} // namespace platform
