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
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform bool hasColorTransform;
void main(void) {
    platform_Alphav = platform_Alpha;
    platform_TextureCoordv = platform_TextureCoord;
    if (platform_HasColorTransform) {
        platform_ColorMultiplierv = platform_ColorMultiplier;
        platform_ColorOffsetv = platform_ColorOffset / 255.0;
    }
    gl_Position = platform_Matrix * platform_Position;
    platform_Alphav = platform_Alpha * alpha;
    if (hasColorTransform) {
        platform_ColorOffsetv = colorOffset / 255.0;
        platform_ColorMultiplierv = colorMultiplier;
    }
}
)";

// The colour work runs only for batches that carry colour; otherwise one
// texel read and one multiply.
const char* kFragment = R"(varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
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
    if (!hasColorTransform) {
        return color * platform_Alphav;
    }
    color = vec4(color.rgb / color.a, color.a);
    mat4 multipliers = mat4(0.0);
    multipliers[0][0] = platform_ColorMultiplierv.x;
    multipliers[1][1] = platform_ColorMultiplierv.y;
    multipliers[2][2] = platform_ColorMultiplierv.z;
    multipliers[3][3] = platform_ColorMultiplierv.w;
    color = clamp(platform_ColorOffsetv + (color * multipliers), 0.0, 1.0);
    if (color.a > 0.0) {
        return vec4(color.rgb * color.a * platform_Alphav, color.a * platform_Alphav);
    }
    return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
    gl_FragColor = kite_texture2D(bitmap, platform_TextureCoordv);
}
)";

} // namespace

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
                               fragmentSource.empty() ? kiteFragmentSource() : std::move(fragmentSource)) {}

} // namespace kite
