#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/GLHeaders.h"

namespace platform::gl {

// Blend modes as GL blend state on premultiplied colour. Normal, add,
// multiply and screen are exact over an opaque target; subtract, lighten,
// darken, erase, alpha and invert are close; the rest draw as normal.
inline void applyBlend(BlendMode mode) {
    GLenum rgbEq = GL_FUNC_ADD;
    GLenum src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA, srcA = GL_ONE, dstA = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
    case BlendMode::ADD: dst = GL_ONE; break;
    case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
    case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
    case BlendMode::SUBTRACT: rgbEq = GL_FUNC_REVERSE_SUBTRACT; dst = GL_ONE; break;
    case BlendMode::LIGHTEN: rgbEq = GL_MAX; break;
    case BlendMode::DARKEN: rgbEq = GL_MIN; break;
    case BlendMode::ERASE: src = GL_ZERO; srcA = GL_ZERO; break;
    case BlendMode::ALPHA: src = GL_ZERO; dst = GL_SRC_ALPHA; srcA = GL_ZERO; dstA = GL_SRC_ALPHA; break;
    case BlendMode::INVERT: src = GL_ONE_MINUS_DST_COLOR; break;
    default: break;
    }
    glBlendEquationSeparate(rgbEq, GL_FUNC_ADD);
    glBlendFuncSeparate(src, dst, srcA, dstA);
}

} // namespace platform::gl
