/*
 * Supplies the GLSL text of the default program and passes it to the Shader base in place of an
 * empty source. Each stage is replaced on its own, so a custom fragment can run behind the default
 * vertex stage. The OpenGL renderer also builds its plain bitmap program from these two strings.
 */
#include "platform/display/GraphicsShader.h"

namespace platform {

namespace {

// Offsets come in on a 0 to 255 scale and are divided here, so 51 becomes 0.2. The colour varyings
// are written only under the uniform that also guards their use in the fragment stage.
const char* kDefaultVertex = R"(attribute float platform_Alpha;
attribute vec4 platform_ColorMultiplier;
attribute vec4 platform_ColorOffset;
attribute vec4 platform_Position;
attribute vec2 platform_TextureCoord;
varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
void main(void) {
    platform_Alphav = platform_Alpha;
    platform_TextureCoordv = platform_TextureCoord;
    if (platform_HasColorTransform) {
        platform_ColorMultiplierv = platform_ColorMultiplier;
        platform_ColorOffsetv = platform_ColorOffset / 255.0;
    }
    gl_Position = platform_Matrix * platform_Position;
}
)";

// Texels are premultiplied, so colour is divided by alpha before the transform and multiplied back
// after it; the test for alpha 0 comes first to avoid dividing by zero.
const char* kDefaultFragment = R"(varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform sampler2D bitmap;
void main(void) {
    vec4 color = texture2D(bitmap, platform_TextureCoordv);
    if (color.a == 0.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    } else if (platform_HasColorTransform) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(platform_ColorOffsetv + color * platform_ColorMultiplierv, 0.0, 1.0);
        if (color.a > 0.0) {
            gl_FragColor = vec4(color.rgb * color.a * platform_Alphav, color.a * platform_Alphav);
        } else {
            gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
        }
    } else {
        gl_FragColor = color * platform_Alphav;
    }
}
)";

} // namespace

const std::string& GraphicsShader::defaultVertexSource() {
    static const std::string s = kDefaultVertex;
    return s;
}

const std::string& GraphicsShader::defaultFragmentSource() {
    static const std::string s = kDefaultFragment;
    return s;
}

GraphicsShader::GraphicsShader(std::string vertexSource, std::string fragmentSource)
    : Shader(vertexSource.empty() ? defaultVertexSource() : std::move(vertexSource),
             fragmentSource.empty() ? defaultFragmentSource() : std::move(fragmentSource)) {}

} // namespace platform
