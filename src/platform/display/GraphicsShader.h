#pragma once

#include "platform/display/Shader.h"

namespace platform {

// The shader a Graphics shader fill draws with. Empty sources become the
// platform's default program: sample `bitmap`, apply the object's alpha and
// colour transform (premultiplied). The platform fills its own declarations
// platform_Position, platform_TextureCoord, platform_Alpha,
// platform_ColorMultiplier, platform_ColorOffset, platform_Matrix,
// platform_HasColorTransform and platform_TextureSize.
class GraphicsShader : public Shader {
public:
    GraphicsShader(std::string vertexSource = {}, std::string fragmentSource = {});

    static const std::string& defaultVertexSource();
    static const std::string& defaultFragmentSource();

    ShaderInput* bitmap() { return data().input("bitmap"); }
};

using GraphicsShaderPtr = std::shared_ptr<GraphicsShader>;

} // namespace platform
