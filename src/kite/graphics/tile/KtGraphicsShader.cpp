#include "kite/graphics/tile/KtGraphicsShader.h"

namespace kite {

namespace {

const char* kVertex = R"(attribute float platform_Alpha;
attribute vec4 platform_ColorMultiplier;
attribute vec4 platform_ColorOffset;
attribute vec4 platform_Position;
attribute vec2 platform_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec4 kite_ColorMultiplierv;
varying vec4 kite_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform bool hasColorTransform;
void main(void) {
    platform_TextureCoordv = platform_TextureCoord;
    platform_ColorMultiplierv = vec4(1.0);
    platform_ColorOffsetv = vec4(0.0);
    if (platform_HasColorTransform) {
        platform_ColorMultiplierv = platform_ColorMultiplier;
        platform_ColorOffsetv = platform_ColorOffset / 255.0;
    }
    gl_Position = platform_Matrix * platform_Position;
    platform_Alphav = platform_Alpha * alpha;
    kite_ColorMultiplierv = vec4(1.0);
    kite_ColorOffsetv = vec4(0.0);
    if (hasColorTransform) {
        kite_ColorOffsetv = colorOffset / 255.0;
        kite_ColorMultiplierv = colorMultiplier;
    }
}
)";

// The colour work runs only for batches that carry colour or sit on a
// tinted canvas; otherwise one texel read and one multiply. The quad's own
// colour comes first, then the canvas's (a camera's tint), each clamped, as
// when a tinted copy is shown through a tinted display.
const char* kFragment = R"(varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec4 kite_ColorMultiplierv;
varying vec4 kite_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 kite_texture2D(sampler2D sampler, vec2 coord) {
    vec4 color = texture2D(sampler, coord);
    if (!hasTransform) {
        return color;
    }
    if (color.a == 0.0) {
        return vec4(0.0, 0.0, 0.0, 0.0);
    }
    if (!hasColorTransform && !platform_HasColorTransform) {
        return color * platform_Alphav;
    }
    color = vec4(color.rgb / color.a, color.a);
    if (hasColorTransform) {
        color = clamp(kite_ColorOffsetv + color * kite_ColorMultiplierv, 0.0, 1.0);
    }
    if (platform_HasColorTransform) {
        color = clamp(platform_ColorOffsetv + color * platform_ColorMultiplierv, 0.0, 1.0);
    }
    if (color.a > 0.0) {
        return vec4(color.rgb * color.a * platform_Alphav, color.a * platform_Alphav);
    }
    return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
    gl_FragColor = kite_texture2D(bitmap, platform_TextureCoordv);
}
)";

// The same program for batches without colour: the quad's alpha and the
// texel, no colour varyings to interpolate per pixel (software GL pays for
// every one) and no colour branches to run.
const char* kPlainVertex = R"(attribute float platform_Alpha;
attribute vec4 platform_Position;
attribute vec2 platform_TextureCoord;
attribute float alpha;
varying float platform_Alphav;
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
void main(void) {
    platform_TextureCoordv = platform_TextureCoord;
    gl_Position = platform_Matrix * platform_Position;
    platform_Alphav = platform_Alpha * alpha;
}
)";

const char* kPlainFragment = R"(varying float platform_Alphav;
varying vec2 platform_TextureCoordv;
uniform sampler2D bitmap;
uniform bool hasTransform;
void main(void) {
    vec4 color = texture2D(bitmap, platform_TextureCoordv);
    if (hasTransform) {
        color = color.a == 0.0 ? vec4(0.0, 0.0, 0.0, 0.0) : color * platform_Alphav;
    }
    gl_FragColor = color;
}
)";

// The plain program for batches whose alpha is 1 at every corner, on a
// display that is opaque: the texel as it is, with no varying beside the
// texture coordinate for software GL to interpolate per pixel. The texel is
// premultiplied, so a transparent one is already all zero.
const char* kOpaqueVertex = R"(attribute vec4 platform_Position;
attribute vec2 platform_TextureCoord;
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
void main(void) {
    platform_TextureCoordv = platform_TextureCoord;
    gl_Position = platform_Matrix * platform_Position;
}
)";

const char* kOpaqueFragment = R"(varying vec2 platform_TextureCoordv;
uniform sampler2D bitmap;
void main(void) {
    gl_FragColor = texture2D(bitmap, platform_TextureCoordv);
}
)";

} // namespace

const std::string& KtGraphicsShader::kiteOpaqueVertexSource() {
    static const std::string s = kOpaqueVertex;
    return s;
}

const std::string& KtGraphicsShader::kiteOpaqueFragmentSource() {
    static const std::string s = kOpaqueFragment;
    return s;
}

const std::string& KtGraphicsShader::kitePlainVertexSource() {
    static const std::string s = kPlainVertex;
    return s;
}

const std::string& KtGraphicsShader::kitePlainFragmentSource() {
    static const std::string s = kPlainFragment;
    return s;
}

const std::string& KtGraphicsShader::kiteVertexSource() {
    static const std::string s = kVertex;
    return s;
}

const std::string& KtGraphicsShader::kiteFragmentSource() {
    static const std::string s = kFragment;
    return s;
}

KtGraphicsShader::KtGraphicsShader(std::string vertexSource, std::string fragmentSource)
    : platform::GraphicsShader(vertexSource.empty() ? kiteVertexSource() : std::move(vertexSource),
                               fragmentSource.empty() ? kiteFragmentSource() : std::move(fragmentSource)) {
    // Only the engine's own program has a known plain form.
    if (glVertexSource() == kiteVertexSource() && glFragmentSource() == kiteFragmentSource()) {
        setPlainSources(kitePlainVertexSource(), kitePlainFragmentSource());
        setOpaqueSources(kiteOpaqueVertexSource(), kiteOpaqueFragmentSource());
    }
}

} // namespace kite
